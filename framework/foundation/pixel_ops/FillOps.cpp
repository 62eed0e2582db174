#include "framework/foundation/pixel_ops/FillOps.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "framework/foundation/pixel_ops/PairSpan.h"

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

// A solid fill writes blocks of eight words (one 256-bit store where the
// processor has them): one block at the start, then blocks on 32-byte
// boundaries so that no store splits a cache line, and one block flush with
// the end, the first and last overlapping what the others write. Short rows
// are common (list rows, borders), so the fixed cost per span matters as
// much as the speed per pixel.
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

#if defined(__x86_64__)
__attribute__((target("avx2"))) void fill_words_avx2(uint16_t* first, ptrdiff_t words,
                                                     uint32_t pair) {
    fill_words(first, words, pair);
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
    const SolidRule rule{colour_, doubled<uint32_t>(colour_)};
    const ptrdiff_t words = lone_pixels(first, end, rule);
#if defined(__x86_64__)
    if (cpu_has_avx2()) {
        fill_words_avx2(first, words, rule.pair);
        return;
    }
#endif
    fill_words(first, words, rule.pair);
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
