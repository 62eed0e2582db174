#pragma once

#include <chrono>
#include <filesystem>

#include "framework/platform/ipc/UniqueFd.h"

namespace platform {

// An exclusive lock between processes: flock on a lock file (made 0600 and
// never removed, since removing lock files races with their next users). The
// kernel drops the lock when the holding process ends however it ends, so a
// crash never leaves it taken; an abandoned lock is simply free. Two FileLock
// objects exclude each other also within one process. The descriptor is
// close-on-exec, so programs started while the lock is held do not inherit it.
class FileLock {
public:
    enum class Result {
        Acquired,
        // Another holder kept it for the whole wait.
        TimedOut,
        // The lock file could not be opened or locked at all.
        Failed,
    };

    explicit FileLock(std::filesystem::path path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock, waiting at most max_wait for another holder to let go
    // (0: only try). A holder that hangs therefore delays each caller by the
    // wait at most, never forever. Acquired at once when already held here.
    Result acquire(std::chrono::milliseconds max_wait);
    // Lets go; nothing when not held.
    void release();
    bool held() const { return fd_.valid(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    UniqueFd fd_;
};

}  // namespace platform
