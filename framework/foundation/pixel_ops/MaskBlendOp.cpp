/*
 * Finds the mask row that weighs a source row, either from its row number or, for picture drawing,
 * from where the row pointer lies inside the image's pixels.
 */
#include "framework/foundation/pixel_ops/MaskBlendOp.h"

#include <cstddef>
#include <cstdint>

namespace foundation {

MaskBlendOp::MaskBlendOp(Picture mask, Picture image)
    : mask_(std::move(mask)),
      image_(std::move(image)),
      mask_width_(mask_.source()->surface().width) {}

const uint16_t* MaskBlendOp::mask_row(int y) const {
    const platform::Surface& mask = mask_.source()->surface();
    return y >= 0 && y < mask.height ? mask.row(y) : nullptr;
}

const uint16_t* MaskBlendOp::mask_row_of(const uint16_t* source_row) const {
    const platform::Surface& image = image_.source()->surface();
    if (!image.pixels || image.pitch <= 0) {
        return nullptr;
    }
    const auto base = reinterpret_cast<uintptr_t>(image.pixels);
    const auto row = reinterpret_cast<uintptr_t>(source_row);
    const uintptr_t bytes = static_cast<uintptr_t>(image.pitch) * static_cast<size_t>(image.height);
    // Only a pointer at the start of one of the image's rows has a row number; one before the
    // image, past its last row or inside a row gets none. Example: pitch 640 and offset 1280 give
    // row 2.
    if (row < base || row - base >= bytes || (row - base) % image.pitch != 0) {
        return nullptr;
    }
    return mask_row(static_cast<int>((row - base) / image.pitch));
}

}  // namespace foundation
