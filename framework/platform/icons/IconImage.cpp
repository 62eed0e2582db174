/*
 * Builds an IconImage only from a colour and a mask of equal size, so the width and height read
 * from the colour hold for the mask too.
 */
#include "framework/platform/icons/IconImage.h"

namespace platform {

std::unique_ptr<IconImage> IconImage::make(std::unique_ptr<Surface> colour,
                                           std::unique_ptr<Surface> mask) {
    if (!colour || !mask || colour->width != mask->width || colour->height != mask->height) {
        return nullptr;
    }
    // Plain new, since make_unique cannot reach the private constructor.
    return std::unique_ptr<IconImage>(new IconImage(std::move(colour), std::move(mask)));
}

IconImage::IconImage(std::unique_ptr<Surface> colour, std::unique_ptr<Surface> mask)
    : colour_(std::move(colour)), mask_(std::move(mask)) {}

}  // namespace platform
