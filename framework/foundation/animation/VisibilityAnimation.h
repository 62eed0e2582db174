#pragma once

#include <memory>
#include <string_view>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/pixel_ops/PixelOp.h"
#include "framework/platform/text/WString.h"

namespace foundation {

class Canvas;

// A show or hide transition: for a fifth of a second (two fifths at half
// speed) it draws a snapshot of a node, or of a whole form, coming in or
// going away instead of the node itself. It owns the pictures it animates
// from the moment it starts until it ends.
class VisibilityAnimation {
public:
    virtual ~VisibilityAnimation();

    // A new idle transition of the same kind and parameters, with empty
    // surfaces and the default operation.
    virtual std::unique_ptr<VisibilityAnimation> clone() const = 0;
    // Takes the pixels of both pictures (each caller surface is left empty;
    // either may be null) and runs towards shown (direction 1 or more) or
    // hidden (below 1) from the opposite end.
    virtual void start(RenderSurface* from, int moving, RenderSurface* to);
    // Draws the current frame with the picture's top-left corner at origin.
    virtual void render(const Canvas& canvas, Point origin) const = 0;

    // Moves the progress on by the time passed; at the end the transition
    // turns idle and frees both pictures.
    void advance(double seconds);
    bool running() const { return direction != 0; }

    // 1 showing, -1 hiding, 0 idle.
    int direction{0};
    // 0 shows the picture fully hidden, 1 fully shown.
    double progress{0.0};
    double speed{1.0};
    // The picture being replaced (may be empty) and the one coming in.
    RenderSurface from_surface;
    RenderSurface to_surface;
    // How to_surface is drawn: by default a copy that leaves the key colour
    // transparent.
    std::unique_ptr<PixelOp> op;

protected:
    explicit VisibilityAnimation(double speed);
};

// The transition a skin keyword names, or null for any other text
// (exact, case-sensitive).
std::unique_ptr<VisibilityAnimation> parse_visibility_animation(std::string_view text);
std::unique_ptr<VisibilityAnimation> parse_visibility_animation(WStringView text);

}  // namespace foundation
