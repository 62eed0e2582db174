#include "tests/support/Fifo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

void make_fifo(const std::filesystem::path& path) {
    if (mkfifo(path.c_str(), 0600) != 0) {
        ADD_FAILURE() << "mkfifo " << path;
    }
}

bool returns_without_peer(const std::filesystem::path& fifo, const std::function<void()>& action) {
    using namespace std::chrono_literals;
    auto done = std::async(std::launch::async, action);
    if (done.wait_for(3s) == std::future_status::ready) {
        done.get();
        return true;
    }
    // A reader that stays until the action is over lets a blocked writer
    // through (and keeps its writes from raising SIGPIPE); a writer that
    // comes and goes lets a blocked reader through to the end of the file.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) {
        close(writer);
    }
    done.get();
    if (reader >= 0) {
        close(reader);
    }
    return false;
}
