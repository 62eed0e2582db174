#pragma once

#include <cstdint>
#include <memory>

#include "framework/foundation/pixel_ops/PerPixelOp.h"
#include "framework/foundation/pixel_ops/PixelOp.h"
#include "framework/foundation/pixel_ops/Rgb565.h"

namespace foundation {

// The keyed blends of pictures: the key leaves the destination, a solid
// pixel replaces it, and an edge pixel (anything else) is added to a share of
// the destination. The sums are plain 16-bit adds of packed pixels; a channel
// that overflows carries into its neighbour, which the artwork is made to
// avoid (an edge pixel is pre-darkened by the share it adds to).
inline uint16_t keyed_blend(uint16_t destination, uint16_t source, uint32_t edge) {
    if (is_key(source)) {
        return destination;
    }
    return is_solid(source) ? source : static_cast<uint16_t>(edge);
}

// Edge: d = s + d / 4.
class QuarterBlendOp final : public PerPixelOp<QuarterBlendOp> {
public:
    static uint16_t apply(uint16_t destination, uint16_t source) {
        return keyed_blend(destination, source, source + ((destination & 0xE79Fu) >> 2));
    }
};

// Edge: d = s + d / 2.
class HalfBlendOp final : public PerPixelOp<HalfBlendOp> {
public:
    static uint16_t apply(uint16_t destination, uint16_t source) {
        return keyed_blend(destination, source, source + ((destination & 0xF7DFu) >> 1));
    }
};

// Edge: d = s + d / 2 + d / 4, the quarter taken from the half.
class ThreeQuarterBlendOp final : public PerPixelOp<ThreeQuarterBlendOp> {
public:
    static uint16_t apply(uint16_t destination, uint16_t source) {
        const uint32_t half = (destination & 0xF7DFu) >> 1;
        return keyed_blend(destination, source, source + half + ((half & 0xF7DFu) >> 1));
    }
};

// Only solid pixels are drawn; the key and edge pixels leave the destination.
class SolidOnlyOp final : public PerPixelOp<SolidOnlyOp> {
public:
    static uint16_t apply(uint16_t destination, uint16_t source) {
        return is_solid(source) ? source : destination;
    }
};

// A picture drawn at a skin's alpha (0 .. 255 and beyond): level alpha / 64,
// clamped to 0 .. 4, picks KeyCopyOp, QuarterBlendOp, HalfBlendOp,
// ThreeQuarterBlendOp or SolidOnlyOp. The choice is made here, once; every
// span is forwarded to a process-wide instance of the chosen operation.
class AlphaOp final : public PixelOp {
public:
    explicit AlphaOp(int alpha);

    int level() const { return level_; }
    const PixelOp& target() const { return target_; }

    void copy_span(uint16_t* first, uint16_t* end, const uint16_t* source, int source_x,
                   int source_y) const override;
    void copy_span_scaled(uint16_t* first, uint16_t* end, const uint16_t* source_row, int x,
                          int step, int source_y) const override;
    void copy_span_shifted(uint16_t* first, const uint16_t* source_row, int start, int count,
                           int shift) const override;
    void copy_span_wrapped(uint16_t* first, const uint16_t* source_row, int start, int count,
                           int shift, int wrap_start, int wrap_end) const override;
    std::unique_ptr<PixelOp> clone() const override;

    // The shared operation of a level, 0 .. 4.
    static const PixelOp& level_op(int level);

private:
    int level_{0};
    const PixelOp& target_;
};

}  // namespace foundation
