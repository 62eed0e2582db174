#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/foundation/pixel_ops/CpuFeatures.h"

namespace foundation {

// The source walks of picture spans cut into runs that each read a plain
// row of pixels, so that the per-pixel rule runs in loops the compiler can
// turn into vector code, and no pixel pays for a wrap test or a shift.

// Calls run(i, n) for each stretch of the walk of copy_span_wrapped: i goes
// from start, one a pixel, and back to wrap_start whenever it reaches
// wrap_end after a pixel. A walk that starts at or past wrap_end never
// meets it, nor does one after the first wrap when wrap_start is not below
// wrap_end; each is one stretch.
template <typename Run>
inline void for_wrapped_runs(int start, int count, int wrap_start, int wrap_end, Run run) {
    if (count <= 0) {
        return;
    }
    int n = start < wrap_end ? std::min(count, wrap_end - start) : count;
    run(start, n);
    count -= n;
    const int period = wrap_end - wrap_start;
    while (count > 0) {
        n = period > 0 ? std::min(count, period) : count;
        run(wrap_start, n);
        count -= n;
    }
}

// out[k] = row[(i + k) >> shift] for k in [0, n): each source pixel 2^shift
// times. Doubling and quadrupling (the common zooms) write whole words of
// a repeated pixel, which vectorises.
inline void repeat_pixels(uint16_t* out, const uint16_t* row, int i, int n, int shift) {
    if (n <= 0) {
        return;
    }
    const int repeat = 1 << shift;
    const int lead = std::min(n, (repeat - (i & (repeat - 1))) & (repeat - 1));
    std::fill_n(out, lead, row[i >> shift]);
    out += lead;
    n -= lead;
    const uint16_t* source = row + ((i + lead) >> shift);
    const ptrdiff_t groups = n >> shift;
    if (shift == 1) {
        for (ptrdiff_t g = 0; g < groups; ++g) {
            const uint32_t word = source[g] * 0x10001u;
            std::memcpy(out + 2 * g, &word, sizeof word);
        }
    } else if (shift == 2) {
        for (ptrdiff_t g = 0; g < groups; ++g) {
            const uint32_t word = source[g] * 0x10001u;
            std::memcpy(out + 4 * g, &word, sizeof word);
            std::memcpy(out + 4 * g + 2, &word, sizeof word);
        }
    } else {
        for (ptrdiff_t g = 0; g < groups; ++g) {
            std::fill_n(out + (g << shift), repeat, source[g]);
        }
    }
    if (const int tail = n & (repeat - 1); tail > 0) {
        std::fill_n(out + (groups << shift), tail, source[groups]);
    }
}

// The contiguous loop of a per-pixel rule: destination[k] =
// op.apply(destination[k], source[k]). The compiler vectorises it (checking
// at run time that the two rows do not overlap within a vector).
template <typename Op>
inline void apply_span(const Op& op, uint16_t* destination, const uint16_t* source,
                       ptrdiff_t count) {
    for (ptrdiff_t k = 0; k < count; ++k) {
        destination[k] = op.apply(destination[k], source[k]);
    }
}

#if defined(__x86_64__)
// The same loop compiled for 256-bit vectors, sixteen pixels a step.
template <typename Op>
__attribute__((target("avx2"))) void apply_span_avx2(const Op& op, uint16_t* destination,
                                                     const uint16_t* source, ptrdiff_t count) {
    apply_span(op, destination, source, count);
}
#endif

template <typename Op>
inline void apply_span_dispatched(const Op& op, uint16_t* destination, const uint16_t* source,
                                  ptrdiff_t count) {
#if defined(__x86_64__)
    if (cpu_has_avx2()) {
        apply_span_avx2(op, destination, source, count);
        return;
    }
#endif
    apply_span(op, destination, source, count);
}

}  // namespace foundation
