#include "framework/foundation/animation/PopAnimation.h"

#include <cmath>
#include <numbers>

namespace foundation {

PopAnimation::PopAnimation() : ScaleAnimation(0.5) {}

std::unique_ptr<VisibilityAnimation> PopAnimation::clone() const {
    return std::make_unique<PopAnimation>();
}

// 0 at the start and 1 at the end, with a damped swing in between.
double PopAnimation::scale_factor() const {
    const double angle = progress * std::numbers::pi * 1.5;
    return 1.0 - std::cos(angle) / (angle + 1.0);
}

}  // namespace foundation
