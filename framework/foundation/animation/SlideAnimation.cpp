/*
 * Draws the slide transition: from the side and the progress it works out where both pictures lie,
 * always a full width or height apart, and blits them through a clip to the picture's rectangle,
 * the old one as a plain copy and the new one with the animation's operation.
 */
#include "framework/foundation/animation/SlideAnimation.h"

#include "framework/foundation/drawing/ClipScope.h"
#include "framework/foundation/pixel_ops/CopyOps.h"

namespace foundation {

SlideAnimation::SlideAnimation(int side) : VisibilityAnimation(1.0), side_(side) {}

std::unique_ptr<VisibilityAnimation> SlideAnimation::clone() const {
    return std::make_unique<SlideAnimation>(side_);
}

void SlideAnimation::render(const Canvas& canvas, Point origin) const {
    const Size size = to_surface.surface_size();
    const int w = size.width;
    const int h = size.height;
    // How far the incoming picture still lies from its place, signed towards
    // the side it enters from.
    Point from_at;
    Point to_at;
    if (side_ == 0) {
        // At progress 0.25 and width 100, d is 75: the new picture lies 75 pixels to the right and
        // the old one 25 pixels to the left, so together they still fill the rectangle.
        const int d = static_cast<int>((1 - progress) * w);
        from_at = {d - w, 0};
        to_at = {d, 0};
    } else if (side_ == 1) {
        const int d = static_cast<int>((1 - progress) * h);
        from_at = {0, d - h};
        to_at = {0, d};
    } else if (side_ == 2) {
        const int d = static_cast<int>((1 - progress) * -w);
        from_at = {w + d, 0};
        to_at = {d, 0};
    } else {
        const int d = static_cast<int>((1 - progress) * -h);
        from_at = {0, h + d};
        to_at = {0, d};
    }
    Canvas clipped = canvas;
    ClipScope scope(clipped, origin, size);
    from_surface.blit(clipped, origin + from_at, CopyOp());
    to_surface.blit(clipped, origin + to_at, *op);
}

}  // namespace foundation
