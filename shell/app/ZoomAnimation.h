#pragma once

#include "framework/foundation/animation/VisibilityAnimation.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// A screen opening from the point that was tapped: it grows from nothing at
// that point to its full size at the screen's centre, its centre moving on a
// straight line while its size follows the square of the progress.
class ZoomAnimation : public VisibilityAnimation {
public:
    // centre: the tap, in screen coordinates.
    explicit ZoomAnimation(Point centre);

    std::unique_ptr<VisibilityAnimation> clone() const override;
    void render(const Canvas& canvas, Point origin) const override;

    Point centre() const { return centre_; }

private:
    Point centre_;
};

}  // namespace panemo
