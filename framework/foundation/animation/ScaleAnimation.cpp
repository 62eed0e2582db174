/*
 * Draws the scale transition: the old picture is copied in place, then the new one is stretched to
 * scale_factor of its size and centred on the same rectangle. Subclasses change only the speed and
 * scale_factor.
 */
#include "framework/foundation/animation/ScaleAnimation.h"

#include "framework/foundation/pixel_ops/CopyOps.h"

namespace foundation {

ScaleAnimation::ScaleAnimation() : ScaleAnimation(1.0) {}

ScaleAnimation::ScaleAnimation(double speed) : VisibilityAnimation(speed) {}

std::unique_ptr<VisibilityAnimation> ScaleAnimation::clone() const {
    return std::make_unique<ScaleAnimation>();
}

double ScaleAnimation::scale_factor() const {
    return progress * progress;
}

void ScaleAnimation::render(const Canvas& canvas, Point origin) const {
    from_surface.blit(canvas, origin, CopyOp());
    const Size full = to_surface.surface_size();
    const double factor = scale_factor();
    const Size scaled{static_cast<int>(full.width * factor),
                      static_cast<int>(full.height * factor)};
    // At width 100 and factor 0.25 the picture is 25 pixels wide at offset 37 (37.5 truncated); a
    // factor above 1 gives a negative offset, so the picture overhangs every side evenly.
    const Point centred{static_cast<int>((full.width - scaled.width) * 0.5),
                        static_cast<int>((full.height - scaled.height) * 0.5)};
    to_surface.stretch_blit(canvas, origin + centred, scaled, *op);
}

}  // namespace foundation
