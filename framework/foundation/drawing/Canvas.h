#pragma once

#include "framework/foundation/core/Point.h"
#include "framework/foundation/core/Size.h"

namespace platform {
class Surface;
}

namespace foundation {

class FillOp;

// A drawing target: a surface it does not own and the rectangle that drawing
// may touch, in surface coordinates with right and bottom exclusive. A value
// type, copied freely; a copy shares the surface.
class Canvas {
public:
    Canvas() = default;
    // The whole surface, or nothing for null.
    explicit Canvas(platform::Surface* surface);
    Canvas(platform::Surface* surface, Point top_left, Point bottom_right);

    platform::Surface* surface() const { return surface_; }
    // The target surface's size, (0, 0) without one.
    Size surface_size() const;

    int clip_left() const { return clip_left_; }
    int clip_top() const { return clip_top_; }
    int clip_right() const { return clip_right_; }
    int clip_bottom() const { return clip_bottom_; }
    Point clip_top_left() const { return {clip_left_, clip_top_}; }
    Point clip_bottom_right() const { return {clip_right_, clip_bottom_}; }
    // How many ClipScopes are narrowing the clip.
    int clip_depth() const { return clip_depth_; }

    // Fills the rectangle, clipped, through the operation.
    void fill(Point position, Size size, const FillOp& op) const;

    // Sets the clip to the rectangle cut to the surface (ignoring the old
    // clip); a rectangle with nothing left makes the clip empty. Nothing
    // happens without a surface.
    void intersect_clip(Point top_left, Point bottom_right);

protected:
    // For a canvas that owns its target: the surface and the clip's right and
    // bottom change together with it.
    void set_target(platform::Surface* surface, Point clip_bottom_right);

private:
    friend class ClipScope;

    platform::Surface* surface_{nullptr};
    int clip_left_{0};
    int clip_top_{0};
    int clip_right_{0};
    int clip_bottom_{0};
    int clip_depth_{0};
};

// Fills a rectangle with an opaque colour given as 8-bit channels; alpha is
// ignored.
void fill_rect(const Canvas& canvas, Point position, Size size, int red, int green, int blue,
               int alpha);

}  // namespace foundation
