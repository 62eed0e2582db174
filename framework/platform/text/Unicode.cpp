/*
 * Converts between UTF-16 and UTF-8, and maps case and white space per unit. Encoding goes through
 * char32_t helpers that each append one code point. utf8_to_utf16 replaces bad sequences with
 * U+FFFD, while strict_utf8_to_utf16 stops at the first bad one and reports its offset. The case
 * and space tests answer directly below 0x80 and otherwise consult one locale that is created once
 * for the process.
 */
#include "framework/platform/text/Unicode.h"

#include <locale.h>
#include <wctype.h>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// The C.UTF-8 locale of glibc carries the full Unicode character classes and
// case tables; using it explicitly keeps results independent of the user's
// LC_* settings.
locale_t unicode_locale() {
    // A function-local static is initialised once, on first use, and is then shared by every
    // thread.
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return loc;
}

bool is_surrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The caller passes a scalar value; for example, U+00E9 becomes C3 A9 and U+20AC becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void append_utf16(WString& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<WChar>(c);
    } else {
        c -= 0x10000;
        // For U+1F600, subtracting 0x10000 gives 0xF600, so the units are 0xD83D and 0xDE00.
        out += static_cast<WChar>(0xD800 + (c >> 10));
        out += static_cast<WChar>(0xDC00 + (c & 0x3FF));
    }
}

// The length of the sequence a strict UTF-8 lead byte starts and the range its
// second byte must lie in, which is what rules out over-long forms, surrogates
// and code points past U+10FFFF. Length 0 for a byte that cannot lead.
struct StrictLead {
    int length{0};
    unsigned char low{0x80};
    unsigned char high{0xBF};
};

// For example, E0 needs a second byte from 0xA0, so the over-long E0 9F BF is refused. ED stops at
// 0x9F, which keeps out the encoded surrogates ED A0 and up. F4 stops at 0x8F, which keeps out
// anything past U+10FFFF. C0, C1, F5-FF and the continuation bytes 0x80-0xBF get length 0.
StrictLead strict_lead(unsigned char byte) {
    if (byte < 0x80) {
        return {1};
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2};
    }
    if (byte == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (byte == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (byte >= 0xE1 && byte <= 0xEF) {
        return {3};
    }
    if (byte == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (byte >= 0xF1 && byte <= 0xF3) {
        return {4};
    }
    if (byte == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {};
}

}  // namespace

std::string utf16_to_utf8(WStringView text) {
    std::string out;
    out.reserve(text.size());
    // Reserving text.size() bytes fits all-ASCII text exactly; longer output grows as needed.
    append_utf8(out, text);
    return out;
}

void append_utf8(std::string& out, WStringView text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high unit followed by a low unit is joined: D83D DE00 gives U+1F600, and ++i
        // skips the low unit. A lone or reversed surrogate becomes U+FFFD, which is written as EF
        // BF BD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (is_surrogate(c)) {
            c = 0xFFFD;
        }
        append_utf8(out, c);
    }
}

namespace {

// Whether every byte is below 0x80, looked at eight bytes at a time.
bool all_ascii(std::string_view text) {
    uint64_t bits = 0;
    size_t i = 0;
    // A byte with its top bit set leaves that bit in the OR. Testing bit 7 of every byte lane
    // works in either byte order, and memcpy avoids an unaligned load.
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        bits |= word;
    }
    for (; i < text.size(); ++i) {
        bits |= static_cast<unsigned char>(text[i]);
    }
    return (bits & 0x8080808080808080u) == 0;
}

}  // namespace

WString utf8_to_utf16(std::string_view text) {
    // Text that is all ASCII, the common case (numbers, most messages),
    // widens unit for unit.
    if (all_ascii(text)) {
        return WString(text.begin(), text.end());
    }
    WString out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t min = 0;
        if (lead < 0x80) {
            // Runs of ASCII, the common case, are copied at once.
            size_t end = i + 1;
            while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) {
                ++end;
            }
            const size_t at = out.size();
            out.resize(at + (end - i));
            std::copy(text.begin() + static_cast<std::ptrdiff_t>(i),
                      text.begin() + static_cast<std::ptrdiff_t>(end),
                      out.begin() + static_cast<std::ptrdiff_t>(at));
            i = end;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, min = 0x10000;
        } else {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        // min rejects over-long forms; for example, C0 80 decodes to 0, which is below 0x80.
        if (!ok || c < min || c > 0x10FFFF || is_surrogate(c)) {
            out += u'\uFFFD';
            // When a continuation byte is missing, j points at the offending byte and decoding
            // resumes there. For example, E2 82 41 gives U+FFFD followed by 'A'. When all
            // continuation bytes were present but the value is out of range, j is past the whole
            // sequence, so that sequence yields a single U+FFFD.
            i = ok ? j : std::max(j, i + 1);
            continue;
        }
        append_utf16(out, c);
        i = j;
    }
    return out;
}

std::optional<WString> strict_utf8_to_utf16(std::string_view text, size_t* bad_offset) {
    WString out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const StrictLead form = strict_lead(lead);
        const auto length = static_cast<size_t>(form.length);
        // The sequence must fit before any byte is read; a lone E2 at the end fails here.
        bool valid = length > 0 && text.size() - i >= length;
        if (valid && length > 1) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            valid = second >= form.low && second <= form.high;
        }
        // This keeps the lead byte's payload bits: 0x7F >> 2 = 0x1F, 0x7F >> 3 = 0x0F and 0x7F >>
        // 4 = 0x07.
        char32_t c = length > 1 ? lead & (0x7F >> length) : lead;
        for (size_t k = 1; k < length && valid; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The reported offset is that of the lead byte, even when a later byte is the one that
        // fails.
        if (!valid) {
            if (bad_offset) {
                *bad_offset = i;
            }
            return std::nullopt;
        }
        append_utf16(out, c);
        i += length;
    }
    return out;
}

WChar lower_unit(WChar c) {
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z') ? static_cast<WChar>(c + 32) : c;
    }
    if (is_surrogate(c)) {
        return c;
    }
    const wint_t r = towlower_l(static_cast<wint_t>(c), unicode_locale());
    // A mapping above 0xFFFF cannot fit in one unit, so the original unit is kept.
    return r <= 0xFFFF ? static_cast<WChar>(r) : c;
}

WChar upper_unit(WChar c) {
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') ? static_cast<WChar>(c - 32) : c;
    }
    if (is_surrogate(c)) {
        return c;
    }
    const wint_t r = towupper_l(static_cast<wint_t>(c), unicode_locale());
    return r <= 0xFFFF ? static_cast<WChar>(r) : c;
}

WString lower_text(WStringView text) {
    WString out(text);
    for (auto& c : out) {
        c = lower_unit(c);
    }
    return out;
}

WString upper_text(WStringView text) {
    WString out(text);
    for (auto& c : out) {
        c = upper_unit(c);
    }
    return out;
}

bool is_space_unit(WChar c) {
    if (c < 0x80) {
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    }
    // Surrogate units are answered false without consulting the locale.
    return !is_surrogate(c) && iswspace_l(static_cast<wint_t>(c), unicode_locale());
}

bool is_digit_unit(WChar c) {
    // Only the ASCII digits count; digits of other scripts give false.
    return c >= '0' && c <= '9';
}

}  // namespace platform
