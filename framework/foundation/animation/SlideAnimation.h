#pragma once

#include "framework/foundation/animation/VisibilityAnimation.h"

namespace foundation {

// The new picture enters from one side and pushes the old one out through
// the opposite side, both clipped to the picture's rectangle.
class SlideAnimation : public VisibilityAnimation {
public:
    // 0 enters from the right, 1 from the bottom, 2 from the left, 3 from
    // the top.
    explicit SlideAnimation(int side);

    std::unique_ptr<VisibilityAnimation> clone() const override;
    void render(const Canvas& canvas, Point origin) const override;

    int side() const { return side_; }

private:
    int side_{0};
};

}  // namespace foundation
