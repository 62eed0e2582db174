/*
 * Holds CopyOp's out-of-line row copy and its scaled copy, whose positions are fixed-point with 10
 * fractional bits, so a step of 1 << 10 is one source pixel per destination pixel.
 */
#include "framework/foundation/pixel_ops/CopyOps.h"

#include <cstring>

namespace foundation {

void CopyOp::span(uint16_t* destination, const uint16_t* source, ptrdiff_t count) {
    std::memmove(destination, source, static_cast<size_t>(count) * sizeof(uint16_t));
}

void CopyOp::copy_span_scaled(uint16_t* first, uint16_t* end, const uint16_t* source_row, int x,
                              int step, int /*source_y*/) const {
    const ptrdiff_t count = end - first;
    if (count <= 0) {
        return;
    }
    // One source pixel per destination pixel: x >> 10 drops the fraction, leaving a contiguous
    // copy.
    if (step == 1 << 10) {
        std::memmove(first, source_row + (x >> 10), static_cast<size_t>(count) * sizeof(uint16_t));
        return;
    }
    // Unsigned positions (the raster loop never starts below 0) spare the
    // sign extensions in the address arithmetic.
    uint32_t position = static_cast<uint32_t>(x);
    const uint32_t stride = static_cast<uint32_t>(step);
    ptrdiff_t i = 0;
    // Example: step 512 (half a pixel) from x 0 reads source pixels 0, 0, 1, 1 for the first four.
    for (; i + 4 <= count; i += 4, position += 4 * stride) {
        first[i] = source_row[position >> 10];
        first[i + 1] = source_row[(position + stride) >> 10];
        first[i + 2] = source_row[(position + 2 * stride) >> 10];
        first[i + 3] = source_row[(position + 3 * stride) >> 10];
    }
    for (; i < count; ++i, position += stride) {
        first[i] = source_row[position >> 10];
    }
}

}  // namespace foundation
