#pragma once

#include <cstdint>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

// Little-endian reads from a skin file, at any alignment.
namespace skin_bytes {

inline uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Entry sizes of the six attribute tables, in table order: integers, fonts,
// points, strings, pictures, colours.
enum Table { integers, fonts, points, strings, pictures, colors, table_count };
inline constexpr int entry_size[table_count] = {8, 8, 8, 4, 20, 8};

inline constexpr uint32_t none = 0xFFFFFFFF;
inline constexpr uint32_t header_size = 92;
inline constexpr uint32_t record_header_size = 16;
inline constexpr uint32_t section_entry_size = 12;

// Orders name against the NUL-terminated UTF-16LE name at text: unit by unit
// by unsigned value, a proper prefix first. Negative when name sorts first.
inline int compare_name(WStringView name, const uint8_t* text) {
    for (size_t i = 0;; ++i) {
        const uint16_t unit = u16(text + 2 * i);
        if (i == name.size())
            return unit == 0 ? 0 : -1;
        if (unit == 0)
            return 1;
        if (name[i] != unit)
            return name[i] < unit ? -1 : 1;
    }
}

}  // namespace skin_bytes

}  // namespace skin
