#pragma once

#include <cstdint>
#include <optional>

#include "framework/platform/ipc/WindowEntry.h"

// The task list's view of the device's top-level windows: the window table
// (WindowTable::enumerate lists them with their process, visibility, text,
// class and program path; send_close and bring_to_front of WindowClient.h
// close and activate one). A window's handle is its table id.
namespace platform {

// The live window with that handle, as the table has it now.
std::optional<WindowEntry> find_window(uint64_t handle);
bool is_window(uint64_t handle);

enum class EndProcessResult {
    Ended,         // the process was sent SIGKILL
    WindowGone,    // the window is no longer in this device's table as it was
    NotSameOwner,  // the pid now belongs to another process or another user
    Failed,        // the signal could not be sent
};

// Ends the process that owns a window, as listed earlier: only when this
// device's table still holds that very window (handle, pid, process start and
// socket alike) and the process running under the pid now is the one that
// registered it (same start time, known) and belongs to this user. A pid
// reused by an unrelated process is never signalled. The end is certain, as
// the phone's TerminateProcess is: SIGTERM would only ask the program to
// close, which the close request before it did already.
EndProcessResult end_window_process(const WindowEntry& window);

}  // namespace platform
