/*
 * Converts between 8-bit text and wide code units, one unit per byte. Bytes 0x80 to 0x9F are
 * mapped through a 32-entry table, and every other byte keeps its value. Narrowing reverses this
 * by searching the table for units outside 0x00–0x7F and 0xA0–0xFF, and it writes '?' when no
 * entry matches.
 */
#include "framework/foundation/Strings.h"

#include <array>

namespace {

// Windows-1252 bytes 0x80..0x9F; the undefined ones keep their C1 value.
constexpr std::array<WChar, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

WChar unit_of_byte(unsigned char b) {
    return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<WChar>(b);
}

char byte_of_unit(WChar c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    // For example, unit 0x41 returns byte 0x41 above, while a unit above 0xFF that is not in the
    // table falls through to '?'.
    for (size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

}  // namespace

void widen(const char* first, const char* last, WString& out) {
    out.clear();
    out.reserve(static_cast<size_t>(last - first));
    for (const char* p = first; p != last; ++p) {
        out += unit_of_byte(static_cast<unsigned char>(*p));
    }
}

const WChar* narrow(const WChar* first, const WChar* last, std::string& out) {
    std::string result;
    result.reserve(static_cast<size_t>(last - first));
    for (const WChar* p = first; p != last; ++p) {
        result += byte_of_unit(*p);
    }
    // out is assigned only once the whole range has been converted, and the function always
    // returns last.
    out = std::move(result);
    return last;
}

WString wide_from_cstring(const char* text) {
    WString out;
    if (text) {
        widen(text, text + std::char_traits<char>::length(text), out);
    }
    return out;
}

std::string narrow_from_wide(WStringView text) {
    std::string out;
    narrow(text.data(), text.data() + text.size(), out);
    return out;
}
