#include "framework/skin/elements/Clip.h"

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/ClipScope.h"

namespace skin {

void Clip::draw_content(const Canvas& canvas, Point origin) {
    // The children draw on a copy whose clip is narrowed; the caller's canvas
    // keeps its clip whatever they do.
    Canvas narrowed = canvas;
    ClipScope scope(narrowed, origin, Size{width, height});
    Node::draw_content(narrowed, origin);
}

}  // namespace skin
