/*
 * Checks that MessageQueue::get hands its blocking to a host-supplied event waiter, a pair of
 * callables where the first waits up to a limit in milliseconds and the second wakes that wait. It
 * also checks that get returns a message posted while the host is waiting. One test posts from
 * inside the wait callback itself. The other posts from a second thread, using FakeHost as a host
 * loop whose flag and condition variable are guarded by one mutex, while counters record how often
 * each callable ran.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/platform/clock/Clock.h"
#include "framework/platform/messages/MessageQueue.h"

using namespace platform;

namespace {

// A host event loop stand-in: wait() blocks until wake() or the time limit.
struct FakeHost {
    std::mutex mutex;
    std::condition_variable woken;
    // Keeps a wake that lands before the wait starts, so the predicate sees it at once instead of
    // missing it; each wait clears it again.
    bool wake_pending = false;
    // Atomic because the poster thread reads waits while the queue's thread increments it.
    std::atomic<int> waits{0};
    std::atomic<int> wakes{0};

    MessageQueue::EventWaiter waiter() {
        return {[this](uint32_t max_ms) {
                    ++waits;
                    std::unique_lock lock(mutex);
                    // Returns on timeout or once wake_pending is set; the predicate also rechecks
                    // the flag after spurious wakeups.
                    woken.wait_for(lock, std::chrono::milliseconds(max_ms),
                                   [this] { return wake_pending; });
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
                                // get is expected never to ask the host to wait longer than 250 ms
                                // at a time.
                                EXPECT_LE(max_ms, 250u);
                                // The first wait finds nothing, and the second posts. get must
                                // therefore call the waiter again after an empty wait, which makes
                                // calls exactly 2.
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
        // Spins until the queue's thread has entered the host wait at least once, so the post
        // lands while get is blocked and only a wake can end the wait early.
        while (host.waits.load() == 0) {
            std::this_thread::yield();
        }
        queue.post(window, WM_USER + 9);
    });
    Message message;
    ASSERT_TRUE(queue.get(message));
    poster.join();
    EXPECT_EQ(message.message, WM_USER + 9u);
    // At least one wake shows that the cross-thread post called the waiter's wake callable.
    EXPECT_GE(host.wakes.load(), 1);
}
