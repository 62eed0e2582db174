#include "framework/foundation/io/TextReading.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "framework/foundation/io/RecordEncoding.h"
#include "framework/foundation/strings/Strings.h"

namespace {

int bytes_left(ByteReader& reader, int max_bytes) {
    const uint32_t size = reader.size();
    const uint32_t position = reader.tell();
    const uint32_t left = position < size ? size - position : 0;
    return static_cast<int>(
        std::min<uint32_t>(left, static_cast<uint32_t>(std::max(max_bytes, 0))));
}

// Reads the n - 2 bytes after the mark as little-endian code units.
bool read_wide_rest(ByteReader& reader, int n, WString& wide_text) {
    WString units(static_cast<size_t>((n - 2) / 2), u'\0');
    if (read_fully(reader, units.data(), n - 2) != n - 2) {
        return false;
    }
    if constexpr (std::endian::native == std::endian::big) {
        for (WChar& unit : units) {
            unit = static_cast<WChar>((unit >> 8) | (unit << 8));
        }
    }
    wide_text = std::move(units);
    return true;
}

}  // namespace

int read_text_raw(ByteReader& reader, std::string& narrow_text, WString& wide_text, int max_bytes) {
    const int n = bytes_left(reader, max_bytes);
    if (n % 2 != 0 || n < 2) {
        std::string bytes(static_cast<size_t>(n), '\0');
        if (read_fully(reader, bytes.data(), n) == n) {
            narrow_text = std::move(bytes);
        }
        return 0;
    }
    char head[2];
    if (read_fully(reader, head, 2) != 2) {
        return 0;
    }
    if (head[0] == '\xFF' && head[1] == '\xFE') {
        read_wide_rest(reader, n, wide_text);
        return 1;
    }
    std::string bytes(static_cast<size_t>(n), '\0');
    bytes[0] = head[0];
    bytes[1] = head[1];
    if (read_fully(reader, bytes.data() + 2, n - 2) == n - 2) {
        narrow_text = std::move(bytes);
    }
    return 0;
}

WString read_text(ByteReader& reader, int max_bytes) {
    std::string narrow_text;
    WString wide_text;
    if (read_text_raw(reader, narrow_text, wide_text, max_bytes) == 1) {
        return wide_text;
    }
    widen_string(narrow_text, wide_text);
    return wide_text;
}

std::string read_text_narrow(ByteReader& reader, int max_bytes) {
    std::string narrow_text;
    WString wide_text;
    if (read_text_raw(reader, narrow_text, wide_text, max_bytes) == 1) {
        narrow_string(wide_text, narrow_text);
    }
    return narrow_text;
}

bool widen_string(std::string_view text, WString& out) {
    widen(text.data(), text.data() + text.size(), out);
    return true;
}

bool narrow_string(WStringView text, std::string& out) {
    return narrow(text.data(), text.data() + text.size(), out) != nullptr;
}
