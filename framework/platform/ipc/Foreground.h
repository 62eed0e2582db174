#pragma once

#include <optional>

#include "framework/platform/ipc/WindowEntry.h"

namespace platform {

// Which top-level window of the device is in front: one answer for every
// process (the programs, the task list). The record is a small file in the
// run folder ("foreground"), replaced as a whole, naming a window table
// entry. A window that is gone, or whose process has ended, is never
// reported; nothing is in front then until another window comes forward.

// The window in front, as the window table has it now.
std::optional<WindowEntry> foreground_window();

// Puts a window (an entry of the window table) in front; false when the
// record cannot be written.
bool set_foreground(const WindowEntry& window);

}  // namespace platform
