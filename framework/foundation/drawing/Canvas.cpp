/*
 * Canvas pairs a surface it does not own with a clip rectangle; fill hands the canvas itself to
 * the free fill function, so that function works from the canvas's clip, and intersect_clip
 * replaces the clip with a rectangle cut to the surface.
 */
#include "framework/foundation/drawing/Canvas.h"

#include <algorithm>

#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/foundation/pixel_ops/Raster.h"
#include "framework/foundation/pixel_ops/Rgb565.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

// A null surface gives the clip (0, 0) to (0, 0), which is empty.
Canvas::Canvas(platform::Surface* surface)
    : Canvas(surface, {0, 0}, surface ? Point{surface->width, surface->height} : Point{}) {}

Canvas::Canvas(platform::Surface* surface, Point top_left, Point bottom_right)
    : surface_(surface),
      clip_left_(top_left.x),
      clip_top_(top_left.y),
      clip_right_(bottom_right.x),
      clip_bottom_(bottom_right.y) {}

Size Canvas::surface_size() const {
    return surface_ ? Size{surface_->width, surface_->height} : Size{};
}

void Canvas::fill(Point position, Size size, const FillOp& op) const {
    foundation::fill(*this, position, size, op);
}

void Canvas::intersect_clip(Point top_left, Point bottom_right) {
    if (!surface_) {
        return;
    }
    const int left = std::max(0, top_left.x);
    const int top = std::max(0, top_left.y);
    const int right = std::min(surface_->width, bottom_right.x);
    const int bottom = std::min(surface_->height, bottom_right.y);
    clip_left_ = left;
    clip_top_ = top;
    // An empty result collapses right and bottom onto left and top, so the clip never has a
    // negative width or height: (10, 10) to (5, 20) becomes (10, 10) to (10, 10).
    if (right > left && bottom > top) {
        clip_right_ = right;
        clip_bottom_ = bottom;
    } else {
        clip_right_ = left;
        clip_bottom_ = top;
    }
}

// Left and top are kept as they were.
void Canvas::set_target(platform::Surface* surface, Point clip_bottom_right) {
    surface_ = surface;
    clip_right_ = clip_bottom_right.x;
    clip_bottom_ = clip_bottom_right.y;
}

void fill_rect(const Canvas& canvas, Point position, Size size, int red, int green, int blue,
               int /*alpha*/) {
    // rgb565 packs the 8-bit channels into one pixel; the alpha argument is dropped.
    canvas.fill(position, size, SolidFillOp(rgb565(red, green, blue)));
}

}  // namespace foundation
