/*
 * Finds windows by handle in the list that enumerate_windows returns. A process is ended only
 * after the listing is found again unchanged, its pid's start time matches exactly, and
 * /proc/<pid> belongs to the effective user.
 */
#include "framework/platform/ipc/RunningWindows.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "framework/platform/ipc/ProcessIdentity.h"
#include "framework/platform/ipc/WindowTable.h"

namespace platform {
namespace {

bool same_window(const WindowEntry& a, const WindowEntry& b) {
    return a.id == b.id && a.pid == b.pid && a.process_start == b.process_start &&
           a.socket_name == b.socket_name;
}

bool owned_by_this_user(pid_t pid) {
    struct stat info {};
    // The owner of the /proc/<pid> folder is taken as the process's user.
    return stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 && info.st_uid == geteuid();
}

}  // namespace

std::optional<WindowEntry> find_window(uint64_t handle) {
    for (WindowEntry& window : enumerate_windows()) {
        if (window.id == handle) {
            // The entry is moved out of the temporary list it was found in.
            return std::move(window);
        }
    }
    return std::nullopt;
}

bool is_window(uint64_t handle) {
    return find_window(handle).has_value();
}

EndProcessResult end_window_process(const WindowEntry& window) {
    const auto listed = find_window(window.id);
    // The window is looked up afresh and must match in id, pid, process start and socket name, so
    // a changed entry is never acted on.
    if (!listed || !same_window(*listed, window)) {
        return EndProcessResult::WindowGone;
    }
    // The table's own check lets an unknown start time pass; ending a
    // process asks for a certain match.
    const auto running = ProcessIdentity::of(window.pid);
    // A recorded start of 0 is refused here, unlike in is_running, which lets it pass.
    if (!running || window.process_start == 0 || running->start_time != window.process_start ||
        !owned_by_this_user(window.pid)) {
        return EndProcessResult::NotSameOwner;
    }
    return kill(window.pid, SIGKILL) == 0 ? EndProcessResult::Ended : EndProcessResult::Failed;
}

}  // namespace platform
