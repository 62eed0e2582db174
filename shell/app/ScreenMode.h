#pragma once

#include "shell/PanemoNamespace.h"

namespace panemo {

// The window modes the shell's screens share: full screen in the screen's
// orientation, or windowed with the phone's bars and without the menu bar.

// Back to full screen in the current orientation, unless windowed.
void reenter_fullscreen();
// Switches to windowed mode (without the menu bar) or back to full screen;
// nothing when the mode is already the one asked for.
void set_window_mode(bool windowed);
// Whether the application runs windowed; false without an application.
bool is_windowed();

}  // namespace panemo
