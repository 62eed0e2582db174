#pragma once

#include <signal.h>

#include <array>
#include <functional>
#include <memory>
#include <thread>

#include "framework/platform/ipc/UniqueFd.h"

namespace platform {

// The signals that ask a process to end: SIGTERM (a kill, the session
// ending), SIGINT (Ctrl+C) and SIGHUP (its terminal went away). While a
// watcher lives they no longer end the process where it stands: the handler
// only writes the signal's number into a pipe, and the watcher's thread hands
// each to the callback, which can ask the program to close as its user would
// (saving what it holds, leaving the device's run folder tidy). One watcher
// at a time in a process.
class SignalWatcher {
public:
    using Callback = std::function<void(int signal)>;

    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

    // Nothing when another watcher lives or the pipe or the thread cannot be
    // made; the signals then keep their handling.
    static std::unique_ptr<SignalWatcher> start(Callback on_signal);
    // Gives the signals back the handling they had before, then stops.
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

private:
    SignalWatcher(Callback on_signal, UniqueFd read_end, UniqueFd write_end);
    void run();

    Callback on_signal_;
    UniqueFd read_end_;
    UniqueFd write_end_;
    std::array<struct sigaction, kSignals.size()> previous_{};
    std::thread thread_;
};

}  // namespace platform
