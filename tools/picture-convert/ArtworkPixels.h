#pragma once

#include <cstdint>

#include "framework/foundation/pixel_ops/Rgb565.h"

// How an artwork pixel of 8-bit straight (not premultiplied) RGBA becomes a
// pixel of the system's 16-bit pictures.
//
// Pictures are drawn with keyed operations: 0xF81F is transparent, a pixel
// with bit 0x0020 (the lowest green bit) is solid and replaces the
// destination, and any other pixel is an edge pixel to which the blend adds a
// fixed share of the destination: nothing (KeyCopyOp), a quarter
// (QuarterBlendOp), a half (HalfBlendOp) or three quarters
// (ThreeQuarterBlendOp). The share belongs to the operation the picture is
// drawn with, not to the pixel, so an edge pixel can only be right for one
// share f. The converter is told that share and stores each partly
// transparent pixel premultiplied by the matching source share k = 1 - f:
// the pixel's alpha is rounded to the nearest of 0 (transparent), k (edge,
// colour x k without the solid bit) and 1 (solid). Drawn with its blend, an
// edge pixel then shows colour x k + destination x f, and the sum never
// carries out of a channel.
enum class EdgeShare {
    kNone,          // no edge pixels: alpha below one half is transparent
    kQuarter,       // k = 3/4, for QuarterBlendOp
    kHalf,          // k = 1/2, for HalfBlendOp
    kThreeQuarter,  // k = 1/4, for ThreeQuarterBlendOp
};

// A picture pixel under the rule above.
uint16_t picture_pixel(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, EdgeShare share);

// A mask pixel: the alpha in the low five bits (alpha >> 3), the weight the
// mask blend reads; 0 keeps the destination, 31 takes the source.
uint16_t mask_pixel(uint8_t alpha);
