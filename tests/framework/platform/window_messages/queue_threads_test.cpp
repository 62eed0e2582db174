/*
 * Checks MessageQueue across threads, using the QueueTest fixture, whose own thread is the one the
 * queue treats as its GUI thread. Posts from another thread keep their order. A send from another
 * thread blocks until the GUI thread has run the procedure inside its own get or peek.
 * send_timeout can give up while its message stays queued and still runs later, holding a shared
 * object alive until then. A quit from another thread ends a waiting get. Taking messages on any
 * other thread ends the process.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "framework/platform/window_messages/MessageQueue.h"
#include "tests/framework/platform/window_messages/QueueFixture.h"

namespace platform {
namespace {

using QueueThreadsTest = QueueTest;

constexpr uint32_t kWork = WM_USER + 1;
constexpr uint32_t kDone = WM_USER + 2;

TEST_F(QueueThreadsTest, PostsFromAnotherThreadArriveInOrder) {
    const WindowHandle a = make_window();
    std::thread poster([&] {
        for (uintptr_t i = 0; i < 100; ++i) {
            // These posts can arrive while the GUI thread is already blocked in get.
            queue->post(a, kWork, i);
        }
    });
    Message m;
    // Each get waits for the next post, so the wparams come out 0 to 99 in order.
    for (uintptr_t i = 0; i < 100; ++i) {
        ASSERT_TRUE(queue->get(m));
        EXPECT_EQ(m.wparam, i);
    }
    poster.join();
}

TEST_F(QueueThreadsTest, SendFromAnotherThreadBlocksUntilTheGuiThreadRanIt) {
    std::thread::id ran_on;
    bool ran = false;
    const WindowHandle a = queue->create_window(
        u"Test", u"", [&](WindowHandle, uint32_t message, uintptr_t wparam, intptr_t) {
            if (message == kWork) {
                ran_on = std::this_thread::get_id();
                ran = true;
            }
            // The procedure returns wparam + 1, so the send of 41 yields 42.
            return static_cast<intptr_t>(wparam + 1);
        });
    std::thread sender([&] {
        const intptr_t result = queue->send(a, kWork, 41);
        // Posted only after send returned: the GUI thread must have run it.
        queue->post(a, kDone, static_cast<uintptr_t>(result), ran ? 1 : 0);
    });
    Message m;
    ASSERT_TRUE(queue->get(m)) << "the send runs inside get and is not returned";
    sender.join();
    EXPECT_EQ(m.message, kDone);
    EXPECT_EQ(m.wparam, 42u);
    // An lparam of 1 shows that ran was already true when send returned.
    EXPECT_EQ(m.lparam, 1);
    // The procedure ran on this thread, the one calling get, not on the sender's thread.
    EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST_F(QueueThreadsTest, SendThatTimesOutIsStillHandledLater) {
    const WindowHandle a = make_window();
    bool sent = true;
    intptr_t result = -7;
    // A timeout of 0 returns false at once and leaves result unwritten, yet the message stays
    // queued.
    std::thread sender([&] { sent = queue->send_timeout(a, kWork, 3, 0, 0, result); });
    sender.join();
    EXPECT_FALSE(sent);
    EXPECT_EQ(result, -7) << "untouched";
    EXPECT_TRUE(received_except_create().empty());
    Message m;
    // This peek has nothing posted to return, but it runs the waiting sent message, so received
    // gains it while peek itself returns false.
    EXPECT_FALSE(queue->peek(m, PeekMode::remove));
    EXPECT_EQ(received_except_create(), (std::vector<Received>{{a, kWork, 3, 0}}));
}

TEST_F(QueueThreadsTest, ATimedOutSendKeepsWhatItPointsAtUntilItWasHandled) {
    std::string seen;
    const WindowHandle a = queue->create_window(
        u"Test", u"", [&](WindowHandle, uint32_t message, uintptr_t, intptr_t lparam) {
            if (message == kWork) {
                seen = *reinterpret_cast<const std::string*>(lparam);
            }
            return intptr_t{0};
        });
    // A weak pointer can see when the queue lets go of the string without keeping it alive itself.
    std::weak_ptr<const std::string> watch;
    std::thread sender([&] {
        auto text = std::make_shared<const std::string>("handed over");
        watch = text;
        intptr_t result = 0;
        // The queue keeps the extra shared_ptr, so once the sender's own copy is gone, that hold
        // alone keeps the string that lparam points at alive.
        EXPECT_FALSE(queue->send_timeout(a, kWork, 0, reinterpret_cast<intptr_t>(text.get()), 0,
                                         result, text));
    });
    sender.join();
    EXPECT_FALSE(watch.expired()) << "held while the message waits";
    Message m;
    // Running the sent message inside this peek reads the string, and then the hold is dropped.
    EXPECT_FALSE(queue->peek(m, PeekMode::remove));
    EXPECT_EQ(seen, "handed over");
    EXPECT_TRUE(watch.expired()) << "let go once handled";
}

TEST_F(QueueThreadsTest, SendToAMissingWindowFailsAtOnce) {
    bool sent = true;
    intptr_t result = 0;
    std::thread sender([&] {
        // Even with UINT32_MAX as the timeout, a missing window fails at once, so the join does
        // not hang.
        sent = queue->send_timeout(static_cast<WindowHandle>(999), kWork, 3, 0, UINT32_MAX, result);
    });
    sender.join();
    EXPECT_FALSE(sent);
}

TEST_F(QueueThreadsTest, SendsRunWhileAFilteredGetWaits) {
    const WindowHandle a = make_window();
    std::thread sender([&] {
        const intptr_t result = queue->send(a, kWork, 5);
        queue->post(a, kDone, static_cast<uintptr_t>(result));
    });
    Message m;
    // The filter accepts only kDone, yet the send still runs during the wait: 5 doubled gives 10.
    ASSERT_TRUE(queue->get(m, MessageFilter{a, kDone, kDone}));
    sender.join();
    EXPECT_EQ(m.wparam, 10u);
}

TEST_F(QueueThreadsTest, QuitFromAnotherThreadEndsAWaitingGet) {
    std::thread quitter([&] { queue->post_quit(6); });
    Message m;
    // get returns false for WM_QUIT and fills m with code 6.
    EXPECT_FALSE(queue->get(m));
    quitter.join();
    EXPECT_EQ(m.wparam, 6u);
}

TEST_F(QueueThreadsTest, TakingMessagesOffTheGuiThreadIsFatal) {
    // Removing a message on a thread other than the GUI thread ends the process with a message
    // containing this text.
    EXPECT_DEATH(
        {
            std::thread other([&] {
                Message m;
                queue->peek(m, PeekMode::remove);
            });
            other.join();
        },
        "GUI thread only");
}

}  // namespace
}  // namespace platform
