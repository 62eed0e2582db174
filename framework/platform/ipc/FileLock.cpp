#include "framework/platform/ipc/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace platform {

FileLock::FileLock(std::filesystem::path path) : path_(std::move(path)) {}

FileLock::~FileLock() {
    release();
}

FileLock::Result FileLock::acquire(std::chrono::milliseconds max_wait) {
    using namespace std::chrono;
    if (held()) {
        return Result::Acquired;
    }
    UniqueFd fd(open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) {
        return Result::Failed;
    }
    // flock has no timed wait, so the wait polls, backing off from a few
    // milliseconds to 50 so that a long wait costs little.
    const auto deadline = steady_clock::now() + max_wait;
    auto pause = milliseconds(2);
    while (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return Result::Failed;
        }
        const auto now = steady_clock::now();
        if (now >= deadline) {
            return Result::TimedOut;
        }
        std::this_thread::sleep_for(std::min<steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, milliseconds(50));
    }
    // The file may come from an older build or a looser umask.
    fchmod(fd.get(), 0600);
    fd_ = std::move(fd);
    return Result::Acquired;
}

void FileLock::release() {
    // Closing the only descriptor of the open file drops the flock.
    fd_.reset();
}

}  // namespace platform
