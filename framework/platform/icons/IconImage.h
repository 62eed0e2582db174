#pragma once

#include <memory>

#include "framework/platform/display/Surface.h"

namespace platform {

// The picture of one icon: its colours in RGB565 and a mask of the same size
// whose low five bits weigh each colour, 0 transparent to 31 opaque (the
// form MaskBlendOp reads), so soft edges survive scaling.
class IconImage {
public:
    // Null when either surface is missing or their sizes differ.
    static std::unique_ptr<IconImage> make(std::unique_ptr<Surface> colour,
                                           std::unique_ptr<Surface> mask);

    int width() const { return colour_->width; }
    int height() const { return colour_->height; }
    const Surface& colour() const { return *colour_; }
    const Surface& mask() const { return *mask_; }

private:
    IconImage(std::unique_ptr<Surface> colour, std::unique_ptr<Surface> mask);

    std::unique_ptr<Surface> colour_;
    std::unique_ptr<Surface> mask_;
};

}  // namespace platform
