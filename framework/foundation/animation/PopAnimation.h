#pragma once

#include "framework/foundation/animation/ScaleAnimation.h"

namespace foundation {

// A scale at half speed whose picture grows past its size (about 1.24 times
// at two thirds of the way) and settles back.
class PopAnimation : public ScaleAnimation {
public:
    PopAnimation();

    std::unique_ptr<VisibilityAnimation> clone() const override;

protected:
    double scale_factor() const override;
};

}  // namespace foundation
