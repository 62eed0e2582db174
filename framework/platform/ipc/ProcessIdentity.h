#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace platform {

// A process told apart from a later one that got the same pid: the pid with
// the time the process started (clock ticks after boot, from /proc). Records
// that outlive their writer (window table entries) carry one, so that a
// crashed writer's records are recognised even after its pid is reused.
struct ProcessIdentity {
    pid_t pid{0};
    // 0 when /proc could not tell; only the pid is compared then.
    uint64_t start_time{0};

    static ProcessIdentity self();
    // The running process with this pid; nothing when there is none or it
    // has ended and waits to be reaped (a zombie runs no code any more).
    static std::optional<ProcessIdentity> of(pid_t pid);

    // Whether this very process still runs.
    bool is_running() const;
};

}  // namespace platform
