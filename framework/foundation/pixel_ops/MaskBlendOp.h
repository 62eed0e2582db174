#pragma once

#include <cstdint>
#include <memory>

#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/pixel_ops/PixelOp.h"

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
class MaskBlendOp final : public PixelOp {
public:
    explicit MaskBlendOp(Picture mask, Picture image = Picture());

    // The per-pixel rule, exactly:
    //   red   = ((dR << 5) + (sR - dR) x w) x 8, masked to 0xF800
    //   green = ((sG - dG) x w + (dG << 5)) >> 2, masked to 0x07C0
    //   blue  = ((sB - dB) x 8 x w + (dB << 8)) >> 8
    // with red and green as 8-bit fields (value >> 8 & 0xF8, value >> 3 &
    // 0xFC) and blue as its 5-bit field; the result is red | green | blue |
    // 0x20.
    static uint16_t blend(uint16_t destination, uint16_t source, int weight);

    void copy_span(uint16_t* first, uint16_t* end, const uint16_t* source, int source_x,
                   int source_y) const override;
    void copy_span_scaled(uint16_t* first, uint16_t* end, const uint16_t* source_row, int x,
                          int step, int source_y) const override;
    void copy_span_shifted(uint16_t* first, const uint16_t* source_row, int start, int count,
                           int shift) const override;
    void copy_span_wrapped(uint16_t* first, const uint16_t* source_row, int start, int count,
                           int shift, int wrap_start, int wrap_end) const override;
    std::unique_ptr<PixelOp> clone() const override;

    const Picture& mask() const { return mask_; }

private:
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
