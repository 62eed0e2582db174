#pragma once

#include <functional>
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
//
// The host's stack of real windows follows the record: what a program does
// to its host window for the record (raise it, give it the focus) runs
// under the record's lock, with the record as it stands then. So one
// program's raise for a record it read a moment ago never lands on the host
// after the raise of a window that came to the front since.

// The window in front: the first window of the screen that still lives.
std::optional<WindowEntry> foreground_window();

// The live windows on the screen, the one in front first.
std::vector<WindowEntry> screen_windows();

// Puts a window (an entry of the window table) in front; false when the
// record cannot be changed. show (the host's raise of the window, done with
// the host before it returns) runs once the record names the window, before
// any other process can change it; not when the record could not be changed.
bool set_foreground(const WindowEntry& window, const std::function<void()>& show = {});

// Runs act (the host's raise or focus of the window) while the record names
// the window in front, before any other process can change it; false, and
// act not run, when another window is in front by now or the record cannot
// be read under its lock.
bool act_in_front(const WindowEntry& window, const std::function<void()>& act);

// Takes a window off the screen: the window below it is in front now. False
// when the record cannot be changed.
bool remove_from_screen(const WindowEntry& window);

}  // namespace platform
