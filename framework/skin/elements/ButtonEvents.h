#pragma once

#include "framework/skin/SkinNamespace.h"

namespace skin {

// What a button tells its listener. Positions are in the root's coordinates.

// A press released over the button, or its bound key released: x, y is the
// release point, or the button's centre for a key.
struct ClickEvent {
    int x{0};
    int y{0};
    // Always true; kept so that listeners written for other event sources
    // can tell a real click from a synthetic one.
    bool flag{true};
};

// The button was pressed or released. cancelled is set when the gesture was
// given up (the pointer was lost) or the button is disabled.
struct PressEvent {
    int x{0};
    int y{0};
    bool cancelled{false};
};

// The pointer moved while it holds the button. A listener that consumes part
// of the movement (a slider that stops at its end) writes that part into
// keep_x and keep_y; it then shows up again in the next delta.
struct DragEvent {
    int x{0};
    int y{0};
    int dx{0};
    int dy{0};
    int keep_x{0};
    int keep_y{0};
};

}  // namespace skin
