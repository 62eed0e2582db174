/*
 * Exercises MessageQueue on its own thread with the QueueTest fixture's virtual clock. The tests
 * cover post order and post times, peek that keeps or removes, filtered gets, dispatch to window
 * procedures, window creation and destruction, same-thread send, quit requests, paint and timer
 * order, the idle handler, and the fatal stop when nothing can arrive. drain takes whatever is
 * ready through peek, which never waits or moves time, so it both checks and empties the queue.
 * The order get follows is: posted messages, with a quit request placed among them by when it was
 * made, then WM_PAINT, then WM_TIMER.
 */
#include "framework/platform/window_messages/MessageQueue.h"

#include <gtest/gtest.h>

#include "tests/framework/platform/window_messages/QueueFixture.h"

namespace platform {
namespace {

constexpr uint32_t kFirst = WM_USER + 1;
constexpr uint32_t kSecond = WM_USER + 2;

// Takes every message that is ready without letting time pass.
std::vector<Message> drain(MessageQueue& queue) {
    std::vector<Message> taken;
    Message message;
    // peek never blocks, so the loop ends as soon as nothing is ready.
    while (queue.peek(message, PeekMode::remove)) {
        taken.push_back(message);
    }
    return taken;
}

TEST_F(QueueTest, PostedMessagesComeInOrderWithTheirPostTime) {
    const WindowHandle a = make_window();
    const WindowHandle b = make_window();
    // An lparam of -1 checks that a negative lparam comes back unchanged.
    EXPECT_TRUE(queue->post(a, kFirst, 1, -1));
    time->advance(7);
    // After the 7 ms advance this message must carry 1007, which shows the time is stamped at
    // post, not at get.
    EXPECT_TRUE(queue->post(b, kSecond, 2, make_point_lparam(-5, 300)));
    // A post with no window is accepted as a thread message.
    EXPECT_TRUE(queue->post(WindowHandle::none, kFirst, 3));

    Message m;
    ASSERT_TRUE(queue->get(m));
    EXPECT_EQ(m.window, a);
    EXPECT_EQ(m.message, kFirst);
    EXPECT_EQ(m.wparam, 1u);
    EXPECT_EQ(m.lparam, -1);
    EXPECT_EQ(m.time, 1000u);
    ASSERT_TRUE(queue->get(m));
    EXPECT_EQ(m.window, b);
    EXPECT_EQ(m.time, 1007u);
    // make_point_lparam packs signed x and y, and lparam_x and lparam_y unpack them, negative x
    // included.
    EXPECT_EQ(lparam_x(m.lparam), -5);
    EXPECT_EQ(lparam_y(m.lparam), 300);
    ASSERT_TRUE(queue->get(m));
    EXPECT_EQ(m.window, WindowHandle::none);
    EXPECT_EQ(m.wparam, 3u);
    EXPECT_TRUE(drain(*queue).empty());
}

TEST_F(QueueTest, PostToAMissingWindowFails) {
    const WindowHandle a = make_window();
    ASSERT_TRUE(queue->destroy_window(a));
    EXPECT_FALSE(queue->post(a, kFirst));
    // A handle that was never created fails just like a destroyed one.
    EXPECT_FALSE(queue->post(static_cast<WindowHandle>(999), kFirst));
    EXPECT_TRUE(drain(*queue).empty());
}

TEST_F(QueueTest, PeekKeepsOrTakes) {
    const WindowHandle a = make_window();
    queue->post(a, kFirst, 1);
    queue->post(a, kSecond, 2);
    Message m;
    ASSERT_TRUE(queue->peek(m, PeekMode::keep));
    EXPECT_EQ(m.wparam, 1u);
    ASSERT_TRUE(queue->peek(m, PeekMode::remove));
    EXPECT_EQ(m.wparam, 1u);
    ASSERT_TRUE(queue->peek(m, PeekMode::remove));
    EXPECT_EQ(m.wparam, 2u);
    EXPECT_FALSE(queue->peek(m, PeekMode::remove));
}

TEST_F(QueueTest, FilteredGetTakesTheFirstMatchAndLeavesTheRest) {
    const WindowHandle a = make_window();
    const WindowHandle b = make_window();
    queue->post(a, kFirst, 1);
    queue->post(b, kFirst, 2);
    queue->post(b, kSecond, 3);
    queue->post(a, kSecond, 4);

    Message m;
    // The filter is window, lowest and highest message. It skips the earlier messages to a and to
    // b and takes the one with wparam 3.
    ASSERT_TRUE(queue->get(m, MessageFilter{b, kSecond, kSecond}));
    EXPECT_EQ(m.wparam, 3u);
    // A filter with WindowHandle::none matches any window, so this takes the remaining kSecond,
    // which was posted to a.
    ASSERT_TRUE(queue->get(m, MessageFilter{WindowHandle::none, kSecond, kSecond}));
    EXPECT_EQ(m.wparam, 4u);
    const auto rest = drain(*queue);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].wparam, 1u);
    EXPECT_EQ(rest[1].wparam, 2u);
}

TEST_F(QueueTest, DispatchCallsTheProcedureAndReturnsItsResult) {
    const WindowHandle a = make_window();
    queue->post(a, kFirst, 21, 5);
    Message m;
    ASSERT_TRUE(queue->get(m));
    // The fixture procedure doubles wparam: 21 gives 42.
    EXPECT_EQ(queue->dispatch(m), 42);
    EXPECT_EQ(received_except_create(), (std::vector<Received>{{a, kFirst, 21, 5}}));

    queue->post(a, kSecond, 1);
    ASSERT_TRUE(queue->get(m));
    queue->destroy_window(a);
    EXPECT_EQ(queue->dispatch(m), 0) << "a message for a window that is gone is ignored";
    // A message with no window has no procedure to call, so dispatch returns 0.
    Message thread_message{WindowHandle::none, kFirst, 1, 0, 0};
    EXPECT_EQ(queue->dispatch(thread_message), 0);
}

TEST_F(QueueTest, WindowsGetCreateAndDestroyAndKeepTheirNames) {
    const WindowHandle a = make_window(u"HideraClass_Demo", u"Demo");
    EXPECT_NE(a, WindowHandle::none);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (Received{a, WM_CREATE, 0, 0})) << "WM_CREATE before create returns";
    WString name, title;
    EXPECT_TRUE(queue->window_class_name(a, name));
    EXPECT_TRUE(queue->window_title(a, title));
    EXPECT_EQ(name, u"HideraClass_Demo");
    EXPECT_EQ(title, u"Demo");
    EXPECT_EQ(queue->find_window(u"HideraClass_Demo"), a);
    EXPECT_EQ(queue->find_window(u"Other"), WindowHandle::none);

    EXPECT_TRUE(queue->destroy_window(a));
    EXPECT_EQ(received.back(), (Received{a, WM_DESTROY, 0, 0}));
    EXPECT_FALSE(queue->is_window(a));
    EXPECT_FALSE(queue->destroy_window(a));
    WString untouched = u"x";
    // A failed lookup leaves the out string as it was.
    EXPECT_FALSE(queue->window_title(a, untouched));
    EXPECT_EQ(untouched, u"x");
    EXPECT_NE(make_window(), a) << "handles are not reused";
}

TEST_F(QueueTest, DefaultProcedureDestroysOnClose) {
    // default_window_proc handles WM_CLOSE by destroying the window, so dispatching the close is
    // enough.
    const WindowHandle a = queue->create_window(u"Test", u"", default_window_proc);
    queue->post(a, WM_CLOSE);
    Message m;
    ASSERT_TRUE(queue->get(m));
    queue->dispatch(m);
    EXPECT_FALSE(queue->is_window(a));
}

TEST_F(QueueTest, SendOnTheGuiThreadIsADirectCall) {
    const WindowHandle a = make_window();
    // On the queue's own thread, send calls the procedure at once: 8 doubled is 16.
    EXPECT_EQ(queue->send(a, kFirst, 8), 16);
    EXPECT_EQ(received_except_create().size(), 1u);
    EXPECT_TRUE(drain(*queue).empty()) << "nothing was queued";
    // A send to a missing window returns 0.
    EXPECT_EQ(queue->send(static_cast<WindowHandle>(999), kFirst, 8), 0);
}

struct QuitCase {
    const char* name;
    bool post_before;
    bool post_after;
};

TEST_F(QueueTest, QuitComesAfterEarlierPostsAndBeforeLaterOnes) {
    const WindowHandle a = make_window();
    const QuitCase cases[] = {
        {"alone", false, false},
        {"after an earlier post", true, false},
        {"before a later post", false, true},
        {"between two posts", true, true},
    };
    // All cases share one queue. The 1 ms timer and the invalidation are both ready after the 10
    // ms advance, so each case also shows that WM_QUIT comes before WM_PAINT and WM_TIMER.
    for (const QuitCase& c : cases) {
        if (c.post_before) {
            queue->post(a, kFirst);
        }
        queue->post_quit(3);
        if (c.post_after) {
            queue->post(a, kSecond);
        }
        queue->set_timer(a, 1, 1);
        queue->invalidate(a);
        time->advance(10);
        Message m;
        if (c.post_before) {
            ASSERT_TRUE(queue->get(m)) << c.name;
            EXPECT_EQ(m.message, kFirst) << c.name;
        }
        // get returns false for WM_QUIT, yet it still fills m with the message and its code 3.
        EXPECT_FALSE(queue->get(m)) << c.name;
        EXPECT_EQ(m.message, WM_QUIT) << c.name;
        EXPECT_EQ(m.wparam, 3u) << c.name;
        if (c.post_after) {
            ASSERT_TRUE(queue->get(m)) << c.name;
            EXPECT_EQ(m.message, kSecond) << c.name;
        }
        // Killing the timer and draining the leftover paint lets the next case start from an empty
        // queue.
        queue->kill_timer(a, 1);
        drain(*queue);
    }
}

TEST_F(QueueTest, PeekShowsQuitAndOnlyRemovalTakesIt) {
    queue->post_quit(0);
    // Both requests come before any take, so they merge into one WM_QUIT that carries the last
    // code, 4.
    queue->post_quit(4);
    Message m;
    // Peeking with keep shows the quit and leaves the request in place.
    ASSERT_TRUE(queue->peek(m, PeekMode::keep));
    EXPECT_EQ(m.message, WM_QUIT);
    ASSERT_TRUE(queue->peek(m, PeekMode::remove));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wparam, 4u) << "a second request only changes the code";
    EXPECT_FALSE(queue->peek(m, PeekMode::remove)) << "one request, one WM_QUIT";
}

TEST_F(QueueTest, FilteredGetLeavesTheQuitRequestForTheRunLoop) {
    const WindowHandle a = make_window();
    queue->post_quit(2);
    queue->post(a, kFirst, 1);
    Message m;
    // The filtered get takes kFirst even though the quit request was made earlier.
    ASSERT_TRUE(queue->get(m, MessageFilter{a, kFirst, kFirst}));
    EXPECT_EQ(m.wparam, 1u);
    // Even a filtered peek on a does not hand out the quit request; only the unfiltered get below
    // does.
    EXPECT_FALSE(queue->peek(m, PeekMode::remove, MessageFilter{a, 0, 0}));
    EXPECT_FALSE(queue->get(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wparam, 2u);
}

TEST_F(QueueTest, PaintComesOnceAfterPostsAndBeforeTimers) {
    const WindowHandle a = make_window();
    // Timer 5 is due at 1010 and is ready after the advance.
    queue->set_timer(a, 5, 10);
    time->advance(10);
    queue->invalidate(a);
    // Two invalidations before any take still give only one WM_PAINT.
    queue->invalidate(a);
    queue->post(a, kFirst);
    const auto taken = drain(*queue);
    // The posted message comes first, then paint, then the timer, even though the timer became due
    // before the other two.
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, kFirst);
    EXPECT_EQ(taken[1].message, WM_PAINT);
    EXPECT_EQ(taken[2].message, WM_TIMER);
}

TEST_F(QueueTest, IdleHandlerFeedsAnUnfilteredGet) {
    const WindowHandle a = make_window();
    int calls = 0;
    // The handler runs when an unfiltered get finds nothing ready, and it returns post's result.
    // The get then takes that post, with wparam 9.
    queue->set_idle_handler([&] {
        ++calls;
        return queue->post(a, kFirst, 9);
    });
    Message m;
    ASSERT_TRUE(queue->get(m));
    EXPECT_EQ(m.wparam, 9u);
    EXPECT_EQ(calls, 1);
    queue->post(a, kSecond);
    ASSERT_TRUE(queue->get(m, MessageFilter{a, kSecond, kSecond}));
    EXPECT_EQ(calls, 1) << "a filtered get does not call it";
    queue->set_idle_handler([&] {
        ++calls;
        return false;
    });
    // With nothing ready and nothing posted by the handler, peek returns false after calling it
    // once.
    EXPECT_FALSE(queue->peek(m, PeekMode::remove));
    EXPECT_EQ(calls, 2) << "peek asks it once";
}

TEST_F(QueueTest, GetWithNothingThatCanArriveStopsInsteadOfHanging) {
    // With an idle limit of 0 and no window, post or timer, nothing can reach get. EXPECT_DEATH
    // checks that get ends the process with a message containing this text.
    queue->set_virtual_idle_limit(0);
    Message m;
    EXPECT_DEATH(queue->get(m), "Nothing can arrive");
}

}  // namespace
}  // namespace platform
