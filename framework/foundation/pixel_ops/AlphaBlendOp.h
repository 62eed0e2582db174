#pragma once

#include <cstdint>

#include "framework/foundation/pixel_ops/PerPixelOp.h"
#include "framework/foundation/pixel_ops/Rgb565.h"

namespace foundation {

// Frames a photo with a picture drawn over it: where the picture is the key
// the destination becomes the key (cut out), where it is solid the
// destination stays and is flagged solid, and elsewhere the picture's pixel
// is added to a share of the destination chosen by the flag word (none with
// flags 0, which is how the system uses it).
class AlphaBlendOp final : public PerPixelOp<AlphaBlendOp> {
public:
    // Shares of the destination an edge pixel is added to.
    static constexpr uint32_t kAddWhole = 0x100;
    static constexpr uint32_t kAddHalf = 0x80;
    static constexpr uint32_t kAddQuarter = 0x40;

    explicit AlphaBlendOp(uint32_t flags = 0) : flags_(flags) {}

    uint32_t flags() const { return flags_; }

    uint16_t apply(uint16_t destination, uint16_t source) const {
        if (is_key(source)) {
            return kKeyColour;
        }
        if (is_solid(source)) {
            return static_cast<uint16_t>(destination | kSolidBit);
        }
        const uint32_t half = (destination & 0xF7DFu) >> 1;
        uint32_t base = 0;
        if (flags_ & kAddWhole) {
            base += destination;
        }
        if (flags_ & kAddHalf) {
            base += half;
        }
        if (flags_ & kAddQuarter) {
            base += (half & 0xF7DFu) >> 1;
        }
        return static_cast<uint16_t>(source + base);
    }

private:
    uint32_t flags_{0};
};

}  // namespace foundation
