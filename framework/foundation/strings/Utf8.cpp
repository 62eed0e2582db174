#include "framework/foundation/strings/Utf8.h"

namespace foundation {

namespace {

// Lead byte marks by sequence length (index 1..6).
constexpr uint8_t kLeadMark[7] = {0, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

// Sequence length announced by a lead byte, or 0 for a byte that cannot lead.
int sequence_length(uint8_t lead) {
    if (lead < 0x80) {
        return 1;
    }
    for (int n = 2; n <= 6; ++n) {
        // The lead byte has n one bits followed by a zero bit.
        const uint8_t mask = static_cast<uint8_t>(0xFF00 >> (n + 1));
        if ((lead & mask) == kLeadMark[n]) {
            return n;
        }
    }
    return 0;
}

}  // namespace

int utf8_length(uint32_t code_point) {
    if (code_point < 0x80) {
        return 1;
    }
    if (code_point < 0x800) {
        return 2;
    }
    if (code_point < 0x10000) {
        return 3;
    }
    if (code_point < 0x200000) {
        return 4;
    }
    if (code_point < 0x4000000) {
        return 5;
    }
    return code_point <= 0x7FFFFFFF ? 6 : 0;
}

int utf8_encode(uint32_t code_point, char* out) {
    const int n = utf8_length(code_point);
    if (n == 0) {
        return 0;
    }
    for (int i = n - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (code_point & 0x3F));
        code_point >>= 6;
    }
    out[0] = static_cast<char>(kLeadMark[n] | code_point);
    return n;
}

size_t utf8_length_of(WStringView text) {
    size_t total = 0;
    for (WChar c : text) {
        total += static_cast<size_t>(utf8_length(c));
    }
    return total;
}

void utf8_encode_string(WStringView text, char* out) {
    for (WChar c : text) {
        out += utf8_encode(c, out);
    }
}

WString utf8_to_wide(const char* bytes, size_t length) {
    WString out;
    out.reserve(length);
    size_t i = 0;
    while (i < length) {
        const uint8_t lead = static_cast<uint8_t>(bytes[i]);
        const int n = sequence_length(lead);
        if (n == 0 || static_cast<size_t>(n) > length - i) {
            break;
        }
        // The lead byte keeps the bits below its marker (7 - n of them; 7 for
        // a single byte).
        uint32_t value = n == 1 ? lead : lead & (0x7Fu >> n);
        int k = 1;
        for (; k < n; ++k) {
            const uint8_t next = static_cast<uint8_t>(bytes[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                break;
            }
            value = value * 64 + (next & 0x3F);
        }
        if (k < n) {
            break;
        }
        out += static_cast<WChar>(value & 0xFFFF);
        i += static_cast<size_t>(n);
    }
    return out;
}

}  // namespace foundation
