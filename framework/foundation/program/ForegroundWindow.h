#pragma once

namespace foundation {

// Whether this program's main window is the device's window in front (the
// one brought forward last, platform/ipc/Foreground.h). False when another
// program's window is, or nothing is.
bool main_window_in_front();

}  // namespace foundation
