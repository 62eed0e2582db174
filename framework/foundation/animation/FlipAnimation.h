#pragma once

#include "framework/foundation/animation/VisibilityAnimation.h"

namespace foundation {

// The picture turns about its horizontal centre line in perspective: the
// old picture's front shows until it stands edge-on, then the new picture's
// back, with its rows mirrored so that it reads upright. Half speed.
class FlipAnimation : public VisibilityAnimation {
public:
    FlipAnimation();

    std::unique_ptr<VisibilityAnimation> clone() const override;
    // Also works out where each picture's edges lie in space.
    void start(RenderSurface* from, int moving, RenderSurface* to) override;
    void render(const Canvas& canvas, Point origin) const override;

    // One picture in space, in units of the new picture's half height: the
    // midpoints of its left and right edges (same height and depth) and its
    // half height.
    struct Geometry {
        double left_x{0.0};
        double right_x{0.0};
        double y{0.0};
        double depth{2.0};
        double half_height{0.0};
    };

private:
    // A projected horizontal edge: its ends' x, its y (all relative to the
    // origin) and its depth.
    struct Edge {
        double left{0.0};
        double right{0.0};
        double y{0.0};
        double depth{0.0};
    };

    void draw_rows(const Canvas& canvas, Point origin, const Edge& top, const Edge& bottom,
                   const RenderSurface& picture) const;

    Geometry from_geometry_;
    Geometry to_geometry_;
    // False when the new picture is under 2 pixels high: it has no half
    // height to measure by, and the flip draws nothing.
    bool has_geometry_{false};
};

}  // namespace foundation
