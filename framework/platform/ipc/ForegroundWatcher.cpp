#include "framework/platform/ipc/ForegroundWatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "framework/platform/ipc/RunFolder.h"

namespace platform {
namespace {

// The record of the window in front (Foreground.cpp) and the window table's
// entries (WindowTable.cpp): both are written by a rename into place, and so
// is a window's frame file of a new size (PresentedFrame.cpp).
constexpr std::string_view kForegroundRecord = "foreground";
constexpr std::string_view kWindowEntryPrefix = "window-";
constexpr std::string_view kFrameSuffix = ".frame";

constexpr uint32_t kEvents = IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM;

// What the events waiting say: whether one of them may have changed the
// window in front or put a frame of a new size in place, or the folder
// itself went away.
struct Batch {
    bool front{false};
    bool frame{false};
    bool folder_gone{false};
};

Batch read_batch(int notify) {
    Batch batch;
    alignas(inotify_event) char buffer[4096];
    ssize_t length = 0;
    while ((length = read(notify, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_IGNORED) {
                batch.folder_gone = true;
                return batch;
            }
            const std::string_view name = event->len > 0 ? event->name : "";
            const bool record = name == kForegroundRecord;
            const bool window_gone = name.starts_with(kWindowEntryPrefix) &&
                                     (event->mask & (IN_DELETE | IN_MOVED_FROM)) != 0;
            // Events were lost: anything may have changed.
            const bool lost = (event->mask & IN_Q_OVERFLOW) != 0;
            batch.front = batch.front || record || window_gone || lost;
            batch.frame = batch.frame || lost ||
                          (name.ends_with(kFrameSuffix) && (event->mask & IN_MOVED_TO) != 0);
        }
    }
    return batch;
}

}  // namespace

std::unique_ptr<ForegroundWatcher> ForegroundWatcher::start(Callback changed,
                                                            Callback frame_shared) {
    const auto folder = run_folder();
    if (!folder) {
        return nullptr;
    }
    UniqueFd notify(inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    int pipe_ends[2];
    if (!notify || inotify_add_watch(notify.get(), folder->c_str(), kEvents) < 0 ||
        pipe2(pipe_ends, O_CLOEXEC) != 0) {
        return nullptr;
    }
    UniqueFd wake_read(pipe_ends[0]);
    UniqueFd wake_write(pipe_ends[1]);
    try {
        return std::unique_ptr<ForegroundWatcher>(
            new ForegroundWatcher(std::move(changed), std::move(frame_shared), std::move(notify),
                                  std::move(wake_read), std::move(wake_write)));
    } catch (const std::system_error&) {
        return nullptr;
    }
}

ForegroundWatcher::ForegroundWatcher(Callback changed, Callback frame_shared, UniqueFd notify,
                                     UniqueFd wake_read, UniqueFd wake_write)
    : changed_(std::move(changed)),
      frame_shared_(std::move(frame_shared)),
      notify_(std::move(notify)),
      wake_read_(std::move(wake_read)),
      wake_write_(std::move(wake_write)),
      thread_([this] { run(); }) {}

ForegroundWatcher::~ForegroundWatcher() {
    // The thread sees the pipe's end and stops.
    wake_write_.reset();
    thread_.join();
}

void ForegroundWatcher::run() {
    std::array<pollfd, 2> fds{{{wake_read_.get(), POLLIN, 0}, {notify_.get(), POLLIN, 0}}};
    for (;;) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        const Batch batch = read_batch(notify_.get());
        if (batch.folder_gone) {
            return;
        }
        if (batch.front) {
            changed_();
        }
        if (batch.frame && frame_shared_) {
            frame_shared_();
        }
    }
}

}  // namespace platform
