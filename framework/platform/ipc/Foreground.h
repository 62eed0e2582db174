#pragma once

#include <optional>
#include <vector>

#include "framework/platform/ipc/WindowEntry.h"

namespace platform {

// Which top-level windows of the device are on its screen, front to back:
// one answer for every process (the programs, the task list). The record is
// a small file in the run folder ("foreground"), changed under a lock
// (foreground.lock) and replaced as a whole, naming window table entries. A
// window comes to the front when it is shown or brought forward and leaves
// the screen when it is minimised. A window that is gone, or whose process
// has ended, is never reported: the window below it is in front then, as on
// the phone when the program in front ends.

// The window in front: the first window of the screen that still lives.
std::optional<WindowEntry> foreground_window();

// The live windows on the screen, the one in front first.
std::vector<WindowEntry> screen_windows();

// Puts a window (an entry of the window table) in front; false when the
// record cannot be changed.
bool set_foreground(const WindowEntry& window);

// Takes a window off the screen: the window below it is in front now. False
// when the record cannot be changed.
bool remove_from_screen(const WindowEntry& window);

}  // namespace platform
