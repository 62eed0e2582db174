#pragma once

#include <cstdint>

namespace foundation {

// The pixel convention shared by every drawing operation: RGB565, red in bits
// 15..11, green 10..5, blue 4..0.

// Magenta: the transparent colour of every keyed picture.
constexpr uint16_t kKeyColour = 0xF81F;
// The lowest green bit marks a pixel that replaces the destination outright.
constexpr uint16_t kSolidBit = 0x0020;

// 8-bit channels to RGB565 by dropping the low bits of each channel.
constexpr uint16_t rgb565(int red, int green, int blue) {
    return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) |
                                 ((blue & 0xFF) >> 3));
}

constexpr bool is_key(uint16_t pixel) {
    return pixel == kKeyColour;
}

constexpr bool is_solid(uint16_t pixel) {
    return (pixel & kSolidBit) != 0;
}

}  // namespace foundation
