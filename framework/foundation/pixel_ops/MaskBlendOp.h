#pragma once

#include <cstdint>

#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/pixel_ops/PerPixelOp.h"
#include "framework/foundation/pixel_ops/Rgb565.h"

namespace foundation {

// Draws a picture through a mask of the same size: the low five bits of the
// mask pixel at the source pixel's own coordinates weigh the source against
// the destination (0 keeps the destination, 31 takes the source; in between
// each channel moves w / 32 of the way and the result is flagged solid).
//
// Blits pass the source coordinates with every span. Picture drawing passes
// only the source row, so for it the operation is also given the image
// whose rows it will see and finds the row's number from its place in the
// image. Pixels whose place is unknown or lies outside the mask keep the
// destination: the mask is never read outside its surface.
class MaskBlendOp final : public SpanLoopOp<MaskBlendOp> {
public:
    explicit MaskBlendOp(Picture mask, Picture image = Picture());

    // The per-pixel rule, exactly:
    //   red   = ((dR << 5) + (sR - dR) x w) x 8, masked to 0xF800
    //   green = ((sG - dG) x w + (dG << 5)) >> 2, masked to 0x07C0
    //   blue  = ((sB - dB) x 8 x w + (dB << 8)) >> 8
    // with red and green as 8-bit fields (value >> 8 & 0xF8, value >> 3 &
    // 0xFC) and blue as its 5-bit field; the result is red | green | blue |
    // 0x20.
    // Inline, like the span loops that call it for every pixel.
    static uint16_t blend(uint16_t destination, uint16_t source, int weight) {
        if (weight == 0) {
            return destination;
        }
        if (weight == 31) {
            return source;
        }
        const int d_red = destination >> 8 & 0xF8;
        const int s_red = source >> 8 & 0xF8;
        const int d_green = destination >> 3 & 0xFC;
        const int s_green = source >> 3 & 0xFC;
        const int d_blue = destination & 0x1F;
        const int s_blue = source & 0x1F;
        const int red = (((d_red << 5) + (s_red - d_red) * weight) * 8) & 0xF800;
        const int green = (((s_green - d_green) * weight + (d_green << 5)) >> 2) & 0x07C0;
        const int blue = ((s_blue - d_blue) * 8 * weight + (d_blue << 8)) >> 8;
        return static_cast<uint16_t>(red | green | blue | kSolidBit);
    }

    const Picture& mask() const { return mask_; }

private:
    friend class SpanLoopOp<MaskBlendOp>;

    // The rules of SpanLoopOp: blending by the weights of one mask row.
    auto rule_of_mask_row(const uint16_t* mask_row) const {
        return [this, mask_row](uint16_t destination, uint16_t source, int column) {
            return blend(destination, source, weight(mask_row, column));
        };
    }
    auto row_rule(int source_y) const { return rule_of_mask_row(mask_row(source_y)); }
    auto row_rule_of(const uint16_t* source_row) const {
        return rule_of_mask_row(mask_row_of(source_row));
    }

    // The mask row of source row y, or null outside the mask.
    const uint16_t* mask_row(int y) const;
    // The mask row matching a row of the image's source, or null.
    const uint16_t* mask_row_of(const uint16_t* source_row) const;
    int weight(const uint16_t* mask_row, int x) const {
        return mask_row && x >= 0 && x < mask_width_ ? mask_row[x] & 0x1F : 0;
    }

    Picture mask_;
    Picture image_;
    int mask_width_{0};
};

}  // namespace foundation
