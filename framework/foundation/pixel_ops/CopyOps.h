#pragma once

#include <cstdint>

#include "framework/foundation/pixel_ops/PerPixelOp.h"
#include "framework/foundation/pixel_ops/Rgb565.h"

namespace foundation {

// Plain copies: every source pixel, every pixel but the key, or every pixel
// with the solid bit marking the ones that changed.

// d = s. Rows are copied with memmove, so a surface may be copied onto itself.
class CopyOp final : public PerPixelOp<CopyOp> {
public:
    static constexpr bool kCopiesSource = true;

    static uint16_t apply(uint16_t /*destination*/, uint16_t source) { return source; }

    static void span(uint16_t* destination, const uint16_t* source, ptrdiff_t count);
    // Zoom animations scale whole screens with this; it runs four pixels per
    // step, and a step of exactly one pixel is a plain row copy.
    void copy_span_scaled(uint16_t* first, uint16_t* end, const uint16_t* source_row, int x,
                          int step, int source_y) const override;
};

// d = s unless s is the key colour.
class KeyCopyOp final : public PerPixelOp<KeyCopyOp> {
public:
    static uint16_t apply(uint16_t destination, uint16_t source) {
        return is_key(source) ? destination : source;
    }
};

// d = s, with the solid bit set where the old d differed from s: the text
// renderer and the icon drawing copy this way so that pixels they changed
// count as solid afterwards.
class ChangeFlagCopyOp final : public PerPixelOp<ChangeFlagCopyOp> {
public:
    static uint16_t apply(uint16_t destination, uint16_t source) {
        return destination == source ? source : static_cast<uint16_t>(source | kSolidBit);
    }
};

}  // namespace foundation
