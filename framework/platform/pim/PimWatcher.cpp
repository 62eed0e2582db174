#include "framework/platform/pim/PimWatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/window_messages/MessageQueue.h"

namespace platform {
namespace {

// Without inotify the log is read this often: one indexed query, far below
// 1% of a core. With it the thread sleeps until the store is written.
constexpr int kPollMs = 100;
constexpr int kUntilWritten = -1;

// Tests take inotify away, as a file system that cannot be watched would.
std::atomic<bool> g_inotify_refused{false};

struct Subscription {
    uint64_t token;
    MessageQueue* queue;
    WindowHandle window;
    uint32_t folder;
    // The log position when it began; older changes are not its.
    int64_t after;
    // The device it belongs to; a process that moved on to another device
    // hears nothing more of this one's.
    std::filesystem::path root;
};

uint32_t message_of(PimChangeKind kind) {
    switch (kind) {
        case PimChangeKind::Created:
            return kPimItemCreated;
        case PimChangeKind::Deleted:
            return kPimItemDeleted;
        case PimChangeKind::Changed:
            break;
    }
    return kPimItemChanged;
}

class Watcher {
public:
    // A program that ends with a subscription still open stops the thread
    // here rather than abort on a joinable thread.
    ~Watcher() {
        if (thread_.joinable()) {
            stop();
        }
    }
    uint64_t subscribe(MessageQueue& queue, WindowHandle window, uint32_t folder);
    void unsubscribe(uint64_t token);
    bool running() {
        std::lock_guard lifecycle(lifecycle_);
        return thread_.joinable();
    }
    int wait_limit_ms() const { return wait_limit_ms_; }

private:
    void start(const std::filesystem::path& root, int64_t position);
    void stop();
    void run(std::filesystem::path root, int64_t position);
    int64_t deliver(PimStore& store, int64_t position);

    // Held across start and stop; the thread never takes it.
    std::mutex lifecycle_;
    // Guards the subscriptions; the thread holds it while it posts.
    std::mutex mutex_;
    std::vector<Subscription> subscriptions_;
    uint64_t next_token_ = 1;
    std::thread thread_;
    std::filesystem::path root_;
    std::array<int, 2> wake_{-1, -1};
    std::atomic<bool> stopping_{false};
    // How long the thread sleeps at most before it looks at the log again;
    // 0 before the thread has begun.
    std::atomic<int> wait_limit_ms_{0};
};

uint64_t Watcher::subscribe(MessageQueue& queue, WindowHandle window, uint32_t folder) {
    std::lock_guard lifecycle(lifecycle_);
    PimStore* store = PimStore::current();
    if (!store) {
        return 0;
    }
    const std::filesystem::path root = Device::current().root();
    const int64_t position = store->log_position();
    if (thread_.joinable() && root != root_) {
        // The process moved to another device: follow that one.
        stop();
    }
    uint64_t token = 0;
    {
        std::lock_guard lock(mutex_);
        token = next_token_++;
        subscriptions_.push_back({token, &queue, window, folder, position, root});
    }
    if (!thread_.joinable()) {
        start(root, position);
    }
    return token;
}

void Watcher::unsubscribe(uint64_t token) {
    std::lock_guard lifecycle(lifecycle_);
    bool empty = false;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(subscriptions_, [token](const Subscription& s) { return s.token == token; });
        empty = subscriptions_.empty();
    }
    if (empty && thread_.joinable()) {
        stop();
    }
}

void Watcher::start(const std::filesystem::path& root, int64_t position) {
    if (pipe2(wake_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        wake_ = {-1, -1};
    }
    root_ = root;
    stopping_ = false;
    wait_limit_ms_ = 0;
    thread_ = std::thread([this, root, position] { run(root, position); });
}

void Watcher::stop() {
    stopping_ = true;
    if (wake_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wake_[1], &byte, 1);
    }
    thread_.join();
    for (int& fd : wake_) {
        if (fd >= 0) {
            close(fd);
        }
        fd = -1;
    }
}

// Posts the changes after position to the windows of their folder; returns
// the position reached.
int64_t Watcher::deliver(PimStore& store, int64_t position) {
    for (;;) {
        const std::vector<PimChange> changes = store.changes_after(position);
        if (changes.empty()) {
            return position;
        }
        std::lock_guard lock(mutex_);
        for (const PimChange& change : changes) {
            for (const Subscription& s : subscriptions_) {
                if (s.folder == change.folder && change.position > s.after && s.root == root_) {
                    s.queue->post(s.window, message_of(change.kind), change.oid,
                                  static_cast<intptr_t>(change.folder));
                }
            }
        }
        position = changes.back().position;
    }
}

// Whether the events waiting name a file of the store (other programs'
// files in the device folder are written far more often), or were too many
// to be kept: then a write may have been among those lost.
bool store_written(int notify) {
    bool written = false;
    alignas(inotify_event) char buffer[4096];
    ssize_t length = 0;
    while ((length = read(notify, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            written = written || (event->mask & IN_Q_OVERFLOW) != 0 ||
                      (event->len > 0 && std::string_view(event->name).starts_with("pim.db"));
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return written;
}

void Watcher::run(std::filesystem::path root, int64_t position) {
    std::unique_ptr<PimStore> store = PimStore::open(PimStore::file_in(root));
    const int notify = g_inotify_refused ? -1 : inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    const bool watching =
        notify >= 0 && inotify_add_watch(notify, root.c_str(),
                                         IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO) >= 0;
    std::array<pollfd, 2> fds{{{wake_[0], POLLIN, 0}, {watching ? notify : -1, POLLIN, 0}}};
    // Every write of the store's files is told, so a process at rest sleeps
    // here for as long as nothing writes; only without inotify does the
    // thread look at the log on a period.
    wait_limit_ms_ = watching ? kUntilWritten : kPollMs;
    bool written = true;
    while (!stopping_) {
        if (store && written) {
            position = deliver(*store, position);
        }
        const int ready = poll(fds.data(), fds.size(), wait_limit_ms_);
        written = !watching || (ready > 0 && store_written(notify));
    }
    if (notify >= 0) {
        close(notify);
    }
}

Watcher& watcher() {
    static Watcher instance;
    return instance;
}

}  // namespace

uint64_t PimWatcher::subscribe(MessageQueue& queue, WindowHandle window, uint32_t folder) {
    return watcher().subscribe(queue, window, folder);
}

void PimWatcher::unsubscribe(uint64_t token) {
    watcher().unsubscribe(token);
}

bool PimWatcher::running() {
    return watcher().running();
}

int PimWatcher::wait_limit_ms() {
    return watcher().wait_limit_ms();
}

void PimWatcher::refuse_inotify(bool refused) {
    g_inotify_refused = refused;
}

}  // namespace platform
