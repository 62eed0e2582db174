#include "framework/platform/ipc/SignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace platform {
namespace {

// The pipe the handler writes to; -1 while no watcher lives. A lock-free
// atomic is what a handler may read.
std::atomic<int> g_write_end{-1};

void on_end_signal(int signal) {
    const int saved = errno;
    const int fd = g_write_end.load();
    if (fd >= 0) {
        // A full pipe drops the byte: a close is asked for already.
        const unsigned char number = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = write(fd, &number, 1);
    }
    errno = saved;
}

}  // namespace

std::unique_ptr<SignalWatcher> SignalWatcher::start(Callback on_signal) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return nullptr;
    }
    UniqueFd read_end(fds[0]);
    UniqueFd write_end(fds[1]);
    // The handler must never wait on a full pipe; the thread waits to read.
    const int flags = fcntl(write_end.get(), F_GETFL);
    if (flags < 0 || fcntl(write_end.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        return nullptr;
    }
    int none = -1;
    if (!g_write_end.compare_exchange_strong(none, write_end.get())) {
        return nullptr;
    }
    std::unique_ptr<SignalWatcher> watcher;
    try {
        watcher.reset(
            new SignalWatcher(std::move(on_signal), std::move(read_end), std::move(write_end)));
    } catch (const std::system_error&) {
        g_write_end.store(-1);
        return nullptr;
    }
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    // Whatever another thread was waiting in goes on waiting.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &action, &watcher->previous_[i]);
    }
    return watcher;
}

SignalWatcher::SignalWatcher(Callback on_signal, UniqueFd read_end, UniqueFd write_end)
    : on_signal_(std::move(on_signal)),
      read_end_(std::move(read_end)),
      write_end_(std::move(write_end)),
      thread_([this] { run(); }) {}

SignalWatcher::~SignalWatcher() {
    for (size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &previous_[i], nullptr);
    }
    g_write_end.store(-1);
    // The thread reads the end of the pipe and stops.
    write_end_.reset();
    thread_.join();
}

void SignalWatcher::run() {
    while (true) {
        unsigned char number = 0;
        const ssize_t got = read(read_end_.get(), &number, 1);
        if (got == 1) {
            on_signal_(number);
        } else if (got == 0 || errno != EINTR) {
            return;
        }
    }
}

}  // namespace platform
