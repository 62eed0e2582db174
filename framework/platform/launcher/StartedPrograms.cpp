#include "framework/platform/launcher/StartedPrograms.h"

#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace platform {
namespace {

// The starts of the process. It is never destroyed: a thread that waits
// for a started process may still end its start while the process exits.
struct Starts {
    std::mutex mutex;
    uint64_t made{0};
    std::set<uint64_t> running;
    // Held while the observer is called or replaced.
    std::mutex observer_mutex;
    std::function<void()> observer;
};

Starts& starts() {
    static Starts* const all = new Starts;
    return *all;
}

void end_start(uint64_t serial) {
    Starts& all = starts();
    {
        std::lock_guard lock(all.mutex);
        all.running.erase(serial);
    }
    std::lock_guard lock(all.observer_mutex);
    if (all.observer) {
        all.observer();
    }
}

}  // namespace

uint64_t starts_made() {
    Starts& all = starts();
    std::lock_guard lock(all.mutex);
    return all.made;
}

bool start_runs_since(uint64_t mark) {
    Starts& all = starts();
    std::lock_guard lock(all.mutex);
    return all.running.upper_bound(mark) != all.running.end();
}

void on_start_ended(std::function<void()> ended) {
    Starts& all = starts();
    std::lock_guard lock(all.observer_mutex);
    all.observer = std::move(ended);
}

StartRecord::StartRecord() {
    Starts& all = starts();
    std::lock_guard lock(all.mutex);
    serial_ = ++all.made;
    all.running.insert(serial_);
}

StartRecord::~StartRecord() {
    if (!handed_) {
        end_start(serial_);
    }
}

void StartRecord::hand_to(pid_t pid) {
    std::thread([pid, serial = serial_] {
        siginfo_t info{};
        while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 &&
               errno == EINTR) {
        }
        end_start(serial);
        // Nothing else waits for a started program, but it must not stay a
        // zombie.
        waitpid(pid, nullptr, 0);
    }).detach();
    handed_ = true;
}

}  // namespace platform
