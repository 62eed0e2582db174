#include "framework/foundation/pixel_ops/FillOps.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "framework/foundation/pixel_ops/PairSpan.h"

namespace foundation {

namespace {

struct SolidRule {
    uint16_t colour;
    uint32_t pair;

    uint16_t operator()(uint16_t) const { return colour; }
    uint32_t operator()(uint32_t) const { return pair; }
};

// x * K / 16 on packed pixels. Each term is one channel-wise shift with the
// mask that drops the bits shifted in from the neighbouring channel; the sums
// and differences never leave a channel, so a word of two pixels gives the
// same result as the two pixels alone. The levels that add 0x0861 (one unit
// of red and blue, three of green) round up, which also lifts black.
template <int K>
struct FadeRule {
    template <typename T>
    T operator()(T pixel) const {
        const uint32_t x = pixel;
        const uint32_t half = (x >> 1) & doubled<T>(0x7BEF);
        const uint32_t quarter = (x >> 2) & doubled<T>(0x39E7);
        const uint32_t eighth = (x >> 3) & doubled<T>(0x18E3);
        const uint32_t sixteenth = (x >> 4) & doubled<T>(0x0861);
        const uint32_t unit = doubled<T>(0x0861);
        uint32_t result = x;
        if constexpr (K == 0) {
            result = 0;
        } else if constexpr (K == 1) {
            result = sixteenth;
        } else if constexpr (K == 2) {
            result = eighth;
        } else if constexpr (K == 3) {
            result = quarter - sixteenth;
        } else if constexpr (K == 4) {
            result = quarter;
        } else if constexpr (K == 5) {
            result = quarter + sixteenth + unit;
        } else if constexpr (K == 6) {
            result = half - eighth;
        } else if constexpr (K == 7) {
            result = half - sixteenth;
        } else if constexpr (K == 8) {
            result = half;
        } else if constexpr (K == 9) {
            result = half + sixteenth + unit;
        } else if constexpr (K == 10) {
            result = half + eighth + unit;
        } else if constexpr (K == 11) {
            result = half + eighth + sixteenth + unit;
        } else if constexpr (K == 12) {
            result = x - quarter;
        } else if constexpr (K == 13) {
            result = x - quarter + sixteenth;
        } else if constexpr (K == 14) {
            result = x - eighth;
        } else if constexpr (K == 15) {
            result = x - sixteenth;
        }
        return static_cast<T>(result);
    }
};

// A solid fill without 256-bit vectors writes blocks of eight words: one
// block at the start, then blocks on 32-byte boundaries so that no store
// splits a cache line, and one block flush with the end, the first and last
// overlapping what the others write. Short rows are common (list rows,
// borders), so the fixed cost per span matters as much as the speed per
// pixel.
inline void store_words(uint16_t* first, ptrdiff_t words, uint32_t pair) {
    for (ptrdiff_t i = 0; i < words; ++i) {
        std::memcpy(first + 2 * i, &pair, sizeof pair);
    }
}

inline void fill_words(uint16_t* first, ptrdiff_t words, uint32_t pair) {
    constexpr ptrdiff_t kBlock = 8;
    constexpr uintptr_t kBlockBytes = kBlock * sizeof pair;
    if (words < kBlock) {
        store_words(first, words, pair);
        return;
    }
    uint16_t* const last = first + 2 * (words - kBlock);
    store_words(first, kBlock, pair);
    const uintptr_t address = reinterpret_cast<uintptr_t>(first);
    uint16_t* block = first + ((address + kBlockBytes) & ~(kBlockBytes - 1)) / 2 - address / 2;
    for (; block < last; block += 2 * kBlock) {
        store_words(block, kBlock, pair);
    }
    store_words(last, kBlock, pair);
}

void fill_pixels(uint16_t* first, uint16_t* end, uint16_t colour) {
    const SolidRule rule{colour, doubled<uint32_t>(colour)};
    const ptrdiff_t words = lone_pixels(first, end, rule);
    fill_words(first, words, rule.pair);
}

#if defined(__x86_64__)
// With 256-bit vectors: an unaligned store at each end, and aligned stores
// between them, four a step, which keeps up with the C library's memset
// (the loop of one store a step ran at half its speed). A pixel address is
// even, so every aligned store starts on a pixel and the pattern of two
// bytes stays in phase.
__attribute__((target("avx2"))) void fill_pixels_avx2(uint16_t* first, uint16_t* end,
                                                      uint16_t colour) {
    constexpr ptrdiff_t kVector = 32;
    char* const start = reinterpret_cast<char*>(first);
    char* const stop = reinterpret_cast<char*>(end);
    if (stop - start < kVector) {
        fill_pixels(first, end, colour);
        return;
    }
    const __m256i pattern = _mm256_set1_epi16(static_cast<short>(colour));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(start), pattern);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(stop - kVector), pattern);
    char* block = start + kVector - (reinterpret_cast<uintptr_t>(start) & (kVector - 1));
    for (; stop - block >= 4 * kVector; block += 4 * kVector) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(block), pattern);
        _mm256_store_si256(reinterpret_cast<__m256i*>(block + kVector), pattern);
        _mm256_store_si256(reinterpret_cast<__m256i*>(block + 2 * kVector), pattern);
        _mm256_store_si256(reinterpret_cast<__m256i*>(block + 3 * kVector), pattern);
    }
    for (; stop - block >= kVector; block += kVector) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(block), pattern);
    }
}
#endif

template <int K>
void fade_span(uint16_t* first, uint16_t* end) {
    if constexpr (K < 16) {
        for_pixel_pairs(first, end, FadeRule<K>{});
    }
}

template <size_t... Ks>
constexpr std::array<FadeOp::SpanFunction, sizeof...(Ks)> make_fade_table(
    std::index_sequence<Ks...>) {
    return {&fade_span<static_cast<int>(Ks)>...};
}

constexpr auto kFadeSpans = make_fade_table(std::make_index_sequence<17>{});

}  // namespace

void SolidFillOp::fill_span(uint16_t* first, uint16_t* end) const {
    if (end <= first) {
        return;
    }
#if defined(__x86_64__)
    if (cpu_has_avx2()) {
        fill_pixels_avx2(first, end, colour_);
        return;
    }
#endif
    fill_pixels(first, end, colour_);
}

FadeOp::FadeOp(int level) {
    // Clamped before the arithmetic so that extreme levels cannot overflow.
    const int bounded = std::clamp(level, -16, 512);
    k_ = std::clamp((bounded + 8) / 16, 0, 16);
    span_ = kFadeSpans[static_cast<size_t>(k_)];
}

void FadeOp::fill_span(uint16_t* first, uint16_t* end) const {
    span_(first, end);
}

}  // namespace foundation
