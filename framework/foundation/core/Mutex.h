#pragma once

#include <mutex>

namespace foundation {

// A lock shared by the window thread and the few others (log, scheduler).
class Mutex {
public:
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }

private:
    std::mutex mutex_;
};

// Holds a Mutex for the rest of the block: locks when made, unlocks when the
// block is left, however it is left.
class MutexUnlocker {
public:
    explicit MutexUnlocker(Mutex& mutex) : mutex_(mutex) { mutex_.lock(); }
    ~MutexUnlocker() { mutex_.unlock(); }
    MutexUnlocker(const MutexUnlocker&) = delete;
    MutexUnlocker& operator=(const MutexUnlocker&) = delete;

private:
    Mutex& mutex_;
};

}  // namespace foundation
