/*
 * Converts between 8-bit system code page bytes and UTF-16 units, one for one. Only bytes
 * 0x80-0x9F go through the table; every other byte equals its unit. Narrowing searches the table
 * for units outside both identity ranges and writes '?' for any unit it does not find.
 */
#include "framework/platform/text/CodePage.h"

#include <array>

namespace platform {
namespace {

// Windows-1252 bytes 0x80..0x9F; the undefined ones keep their C1 value.
constexpr std::array<WChar, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

WChar code_page_unit(unsigned char byte) {
    // byte - 0x80 indexes the 32 entries, so 0x85 reads entry 5.
    return (byte >= 0x80 && byte < 0xA0) ? kCp1252High[byte - 0x80] : static_cast<WChar>(byte);
}

char code_page_byte(WChar unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return static_cast<char>(unit);
    }
    // This is a linear search of the 32 entries; a unit found at index i maps back to byte 0x80 +
    // i.
    for (size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == unit) {
            return static_cast<char>(0x80 + i);
        }
    }
    // A C1 unit (0x80-0x9F) or any unit above 0xFF that the table does not hold ends here.
    return '?';
}

WString widen_code_page(std::string_view text) {
    WString out;
    out.reserve(text.size());
    for (const char byte : text) {
        out += code_page_unit(static_cast<unsigned char>(byte));
    }
    return out;
}

std::string narrow_code_page(WStringView text) {
    std::string out;
    out.reserve(text.size());
    for (const WChar unit : text) {
        out += code_page_byte(unit);
    }
    return out;
}

}  // namespace platform
