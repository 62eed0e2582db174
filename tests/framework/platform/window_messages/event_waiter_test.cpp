/*
 * Checks how MessageQueue hands its blocking waits to a host event loop through an EventWaiter. An
 * EventWaiter is a pair of callbacks: one waits for at most max_ms, and the other ends that wait
 * early. Each test clears the global clock first, so real time drives the waits. FakeHost builds
 * the pair on a condition variable and counts waits and wakes. This lets a test see when get has
 * started waiting, and whether a post from another thread woke it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/platform/clock/Clock.h"
#include "framework/platform/window_messages/MessageQueue.h"

using namespace platform;

namespace {

// A host event loop stand-in: wait() blocks until wake() or the time limit.
struct FakeHost {
    std::mutex mutex;
    std::condition_variable woken;
    bool wake_pending = false;
    // These are atomic because the poster thread reads waits while the waiting thread increments
    // it.
    std::atomic<int> waits{0};
    std::atomic<int> wakes{0};

    MessageQueue::EventWaiter waiter() {
        return {[this](uint32_t max_ms) {
                    ++waits;
                    std::unique_lock lock(mutex);
                    // With the predicate, a wake that came before the wait began ends the wait at
                    // once instead of being lost.
                    woken.wait_for(lock, std::chrono::milliseconds(max_ms),
                                   [this] { return wake_pending; });
                    // Clearing the flag means one wake ends only one wait.
                    wake_pending = false;
                },
                [this] {
                    ++wakes;
                    std::lock_guard lock(mutex);
                    wake_pending = true;
                    woken.notify_all();
                }};
    }
};

}  // namespace

TEST(EventWaiter, HostEventsPostedWhileWaitingAreTaken) {
    set_clock(nullptr);
    MessageQueue queue;
    const WindowHandle window = queue.create_window(u"Host", u"", {});
    int calls = 0;
    queue.set_event_waiter({[&](uint32_t max_ms) {
                                // Nothing is due: the host waits without a limit
                                // instead of coming back periodically.
                                EXPECT_EQ(max_ms, MessageQueue::kWaitForever);
                                // The first wait posts nothing, so get must call the waiter again;
                                // the post made in the second call is what get returns, so calls
                                // ends at 2.
                                if (++calls == 2) {
                                    queue.post(window, WM_USER + 7);
                                }
                            },
                            [] {}});
    Message message;
    ASSERT_TRUE(queue.get(message));
    EXPECT_EQ(message.message, WM_USER + 7u);
    EXPECT_EQ(calls, 2);
}

TEST(EventWaiter, PostsFromOtherThreadsWakeTheHost) {
    set_clock(nullptr);
    MessageQueue queue;
    const WindowHandle window = queue.create_window(u"Host", u"", {});
    FakeHost host;
    queue.set_event_waiter(host.waiter());
    std::thread poster([&] {
        // The post waits until get has entered the host wait, so it can only reach get by waking
        // the host.
        while (host.waits.load() == 0) {
            std::this_thread::yield();
        }
        queue.post(window, WM_USER + 9);
    });
    Message message;
    ASSERT_TRUE(queue.get(message));
    poster.join();
    EXPECT_EQ(message.message, WM_USER + 9u);
    EXPECT_GE(host.wakes.load(), 1);
}

// The host waits exactly until the earliest of a timer and the deadline.
TEST(EventWaiter, TheHostWaitsUntilTheNextTimerOrDeadline) {
    set_clock(nullptr);
    MessageQueue queue;
    const WindowHandle window = queue.create_window(u"Host", u"", {});
    std::vector<uint32_t> waits;
    queue.set_event_waiter({[&](uint32_t max_ms) {
                                waits.push_back(max_ms);
                                std::this_thread::sleep_for(
                                    std::chrono::milliseconds(std::min<uint32_t>(max_ms, 1000)));
                            },
                            [] {}});
    // The timer is due about 300 real milliseconds from now.
    queue.set_timer(window, 1, 300);
    // The deadline comes before the timer, so the host wait is capped near 40 ms, and false means
    // nothing arrived by the deadline.
    EXPECT_FALSE(queue.wait_until(platform::clock().now() + 40));
    ASSERT_FALSE(waits.empty());
    // The lower bound leaves room for time spent between reading the clock and the first wait.
    EXPECT_GE(waits.front(), 35u);
    EXPECT_LE(waits.front(), 40u);
    waits.clear();
    // With no deadline, the wait is bounded by the timer. About 40 of its 300 ms are already
    // spent, so the first wait falls between 200 and 260.
    EXPECT_TRUE(queue.wait_until(MessageQueue::kNoDeadline));
    ASSERT_FALSE(waits.empty());
    EXPECT_GT(waits.front(), 200u);
    EXPECT_LE(waits.front(), 260u);
    Message message;
    // The timer message is now ready without any further wait.
    ASSERT_TRUE(queue.peek(message, PeekMode::remove));
    EXPECT_EQ(message.message, WM_TIMER);
}
