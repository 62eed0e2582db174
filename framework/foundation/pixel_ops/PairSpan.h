#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Fill spans two pixels per 32-bit word. A pixel at an odd pixel address
// (address bit 1 set) at the start is done alone, and so is the last pixel
// when the span ends at an odd address; everything between is done as
// aligned words. Rule has two call operators: one for a pixel and one for a
// word of two pixels (with its masks and constants doubled), and both must
// give the same pixels, which holds for rules that never carry between
// channels.
template <typename Rule>
inline void for_pixel_pairs(uint16_t* first, uint16_t* end, const Rule& rule) {
    if (first >= end) {
        return;
    }
    if (reinterpret_cast<uintptr_t>(first) & 2) {
        *first = rule(*first);
        ++first;
    }
    if (first < end && (reinterpret_cast<uintptr_t>(end) & 2)) {
        --end;
        *end = rule(*end);
    }
    // Words are loaded and stored through memcpy, which compiles to plain
    // aligned moves without breaking the aliasing rules.
    const ptrdiff_t pairs = (end - first) / 2;
    for (ptrdiff_t i = 0; i < pairs; ++i) {
        uint32_t word;
        std::memcpy(&word, first + 2 * i, sizeof word);
        word = rule(word);
        std::memcpy(first + 2 * i, &word, sizeof word);
    }
}

// A 16-bit mask or constant repeated for both halves of a 32-bit word.
template <typename T>
constexpr T doubled(uint16_t value) {
    if constexpr (sizeof(T) == 4) {
        return static_cast<T>(value) * 0x10001u;
    } else {
        return static_cast<T>(value);
    }
}
