#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "framework/platform/ipc/UniqueFd.h"

namespace platform {

// Tells a process when the device's window in front may have changed:
// another window came forward (the record of Foreground.h was replaced) or a
// window left the table; and, to whom asks, when a window shared a frame of
// a new size (a frame file of PresentedFrame.h put in place: a program's
// first frame, or its first after the screen turned). A thread sleeps on the
// run folder (inotify) and calls back once for each batch of such changes,
// on that thread; nothing else wakes it, so a device at rest costs nothing.
class ForegroundWatcher {
public:
    using Callback = std::function<void()>;

    // Nothing when the current device has no run folder or inotify cannot
    // watch it: the caller then never hears of a change.
    static std::unique_ptr<ForegroundWatcher> start(Callback changed, Callback frame_shared = {});
    // Stops the thread; no call back comes after it returns.
    ~ForegroundWatcher();
    ForegroundWatcher(const ForegroundWatcher&) = delete;
    ForegroundWatcher& operator=(const ForegroundWatcher&) = delete;

private:
    ForegroundWatcher(Callback changed, Callback frame_shared, UniqueFd notify, UniqueFd wake_read,
                      UniqueFd wake_write);
    void run();

    Callback changed_;
    Callback frame_shared_;
    UniqueFd notify_;
    UniqueFd wake_read_;
    UniqueFd wake_write_;
    std::thread thread_;
};

}  // namespace platform
