#include "framework/foundation/program/ForegroundWindow.h"

#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/ProcessIdentity.h"

namespace foundation {

bool main_window_in_front() {
    const auto front = platform::foreground_window();
    if (!front) {
        return false;
    }
    // A program has one top-level window, its main window.
    const platform::ProcessIdentity self = platform::ProcessIdentity::self();
    return front->pid == self.pid && front->process_start == self.start_time;
}

}  // namespace foundation
