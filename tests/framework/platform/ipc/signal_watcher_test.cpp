#include "framework/platform/ipc/SignalWatcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using platform::SignalWatcher;

namespace {

// The signals a callback was handed, in order.
class Received {
public:
    SignalWatcher::Callback callback() {
        return [this](int signal) {
            std::lock_guard lock(mutex_);
            signals_.push_back(signal);
            arrived_.notify_all();
        };
    }
    // Waits until count signals came; what came by then.
    std::vector<int> wait_for(size_t count) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return signals_.size() >= count; });
        return signals_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<int> signals_;
};

volatile sig_atomic_t g_earlier_handled[NSIG];

void earlier_handler(int signal) {
    g_earlier_handled[signal] = g_earlier_handled[signal] + 1;
}

}  // namespace

// Each end signal sent to the process reaches the callback, on the
// watcher's thread, and the process lives on.
TEST(SignalWatcher, HandsEachEndSignalToTheCallback) {
    Received received;
    const auto watcher = SignalWatcher::start(received.callback());
    ASSERT_TRUE(watcher);
    EXPECT_FALSE(SignalWatcher::start([](int) {})) << "one watcher at a time";
    std::vector<int> sent;
    for (const int signal : SignalWatcher::kSignals) {
        ASSERT_EQ(kill(getpid(), signal), 0);
        sent.push_back(signal);
        EXPECT_EQ(received.wait_for(sent.size()), sent);
    }
    EXPECT_EQ(sent, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
}

// Once the watcher is gone the signals are handled as before it came, and
// another watcher may start.
TEST(SignalWatcher, GivesTheSignalsBackTheirEarlierHandling) {
    struct sigaction earlier {};
    earlier.sa_handler = earlier_handler;
    sigemptyset(&earlier.sa_mask);
    struct sigaction saved[SignalWatcher::kSignals.size()]{};
    for (size_t i = 0; i < SignalWatcher::kSignals.size(); ++i) {
        sigaction(SignalWatcher::kSignals[i], &earlier, &saved[i]);
    }
    Received received;
    auto watcher = SignalWatcher::start(received.callback());
    ASSERT_TRUE(watcher);
    watcher.reset();
    for (const int signal : SignalWatcher::kSignals) {
        g_earlier_handled[signal] = 0;
        raise(signal);
        EXPECT_EQ(g_earlier_handled[signal], 1) << signal;
    }
    EXPECT_TRUE(SignalWatcher::start([](int) {}));
    for (size_t i = 0; i < SignalWatcher::kSignals.size(); ++i) {
        sigaction(SignalWatcher::kSignals[i], &saved[i], nullptr);
    }
    EXPECT_TRUE(received.wait_for(0).empty());
}
