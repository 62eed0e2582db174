#pragma once

#include "framework/foundation/core/Point.h"
#include "framework/foundation/core/Size.h"

namespace foundation {

class Canvas;

// Narrows a canvas's clip to a rectangle for the scope's lifetime. While any
// scope is active on a RenderSurface it cannot be resized, because the clip
// is in that surface's coordinates.
class ClipScope {
public:
    // The new clip is the old one intersected with (position, position + size).
    ClipScope(Canvas& canvas, Point position, Size size);
    // Puts the old clip back.
    ~ClipScope();

    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    Canvas& canvas_;
    Point saved_top_left_;
    Point saved_bottom_right_;
};

}  // namespace foundation
