#pragma once

#include "framework/foundation/input/KeyCode.h"

namespace foundation {

// A key press or release, already translated to the framework's key code.
struct KeyEvent {
    KeyCode code{KeyCode::None};
    bool down{false};  // true for a press, false for a release
    bool first{true};  // false for an automatic repeat of a held key
};

// A pointer move, press or release in main-window coordinates.
struct PointerEvent {
    int x{0};
    int y{0};
    // Milliseconds: the time stamp of the message it came from.
    int time{0};
    int reserved{0};  // always 0
    // For presses and releases only; a move carries just x, y and time.
    bool pressed{false};
    bool cancelled{false};  // a release with no recorded position
};

}  // namespace foundation
