#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/foundation/pixel_ops/CpuFeatures.h"

namespace foundation {

// Fill spans two pixels per 32-bit word. A pixel at an odd pixel address
// (address bit 1 set) at the start is done alone, and so is the last pixel
// when the span ends at an odd address; everything between is done as
// aligned words. Rule has two call operators: one for a pixel and one for a
// word of two pixels (with its masks and constants doubled), and both must
// give the same pixels, which holds for rules that never carry between
// channels.

// The word loop. Words are loaded and stored through memcpy, which compiles
// to plain aligned moves without breaking the aliasing rules; the compiler
// turns the loop into vector code.
template <typename Rule>
inline void for_words(uint16_t* first, ptrdiff_t words, Rule rule) {
    for (ptrdiff_t i = 0; i < words; ++i) {
        uint32_t word;
        std::memcpy(&word, first + 2 * i, sizeof word);
        word = rule(word);
        std::memcpy(first + 2 * i, &word, sizeof word);
    }
}

#if defined(__x86_64__)
// The same loop compiled for 256-bit vectors: without them a fill runs at
// half the speed of the C library's memset, which picks them at run time too.
template <typename Rule>
__attribute__((target("avx2"))) void for_words_avx2(uint16_t* first, ptrdiff_t words, Rule rule) {
    for_words(first, words, rule);
}
#endif

// Does the lone pixels at the two ends of a span and returns the number of
// 32-bit words left between them, starting at the updated first.
template <typename Rule>
inline ptrdiff_t lone_pixels(uint16_t*& first, uint16_t* end, const Rule& rule) {
    if (first >= end) {
        return 0;
    }
    if (reinterpret_cast<uintptr_t>(first) & 2) {
        *first = rule(*first);
        ++first;
    }
    if (first < end && (reinterpret_cast<uintptr_t>(end) & 2)) {
        --end;
        *end = rule(*end);
    }
    return (end - first) / 2;
}

template <typename Rule>
inline void for_pixel_pairs(uint16_t* first, uint16_t* end, const Rule& rule) {
    const ptrdiff_t words = lone_pixels(first, end, rule);
#if defined(__x86_64__)
    if (cpu_has_avx2()) {
        for_words_avx2(first, words, rule);
        return;
    }
#endif
    for_words(first, words, rule);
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

}  // namespace foundation
