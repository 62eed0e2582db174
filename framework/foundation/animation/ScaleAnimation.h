#pragma once

#include "framework/foundation/animation/VisibilityAnimation.h"

namespace foundation {

// The picture grows from its centre with the square of the progress, over
// the old picture copied in place.
class ScaleAnimation : public VisibilityAnimation {
public:
    ScaleAnimation();

    std::unique_ptr<VisibilityAnimation> clone() const override;
    void render(const Canvas& canvas, Point origin) const override;

protected:
    explicit ScaleAnimation(double speed);
    // The picture's size as a share of its own at the current progress.
    virtual double scale_factor() const;
};

}  // namespace foundation
