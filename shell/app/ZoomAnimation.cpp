/*
 * Blits the old screen whole, then stretches the new one over it, sized and placed by the squared
 * progress.
 */
#include "shell/app/ZoomAnimation.h"

#include "framework/foundation/pixel_ops/CopyOps.h"

namespace panemo {

ZoomAnimation::ZoomAnimation(Point centre) : VisibilityAnimation(1.0), centre_(centre) {}

std::unique_ptr<VisibilityAnimation> ZoomAnimation::clone() const {
    return std::make_unique<ZoomAnimation>(centre_);
}

void ZoomAnimation::render(const Canvas& canvas, Point origin) const {
    from_surface.blit(canvas, origin, CopyOp());
    // Progress 0.5 gives s 0.25: a 240 by 320 surface is drawn 60 by 80, centred a quarter of the
    // way from the tap to the middle.
    const double s = progress * progress;
    const Size size = to_surface.surface_size();
    const Point full{size.width, size.height};
    const Point half = full * 0.5;
    const Point scaled = full * s;
    const Point scaled_half = scaled * 0.5;
    const Point top_left = origin + half + (centre_ - half) * (1.0 - s) - scaled_half;
    to_surface.stretch_blit(canvas, top_left, Size{scaled.x, scaled.y}, *op);
}

}  // namespace panemo
