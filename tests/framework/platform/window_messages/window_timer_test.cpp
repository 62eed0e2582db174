/*
 * Checks window timers on the fixture's virtual clock, which starts at 1000. A blocking get moves
 * virtual time forward to the earliest timer it would take. A timer repeats with its period from
 * the time it fires, and setting it again re-arms it from now. Killing a timer or destroying its
 * window removes it. Posted messages come before due timers. peek never changes the time. A late
 * timer fires once and is re-armed one period after it is taken.
 */
#include <gtest/gtest.h>

#include "framework/platform/window_messages/MessageQueue.h"
#include "tests/framework/platform/window_messages/QueueFixture.h"

namespace platform {
namespace {

using WindowTimerTest = QueueTest;

TEST_F(WindowTimerTest, BlockingGetAdvancesVirtualTimeToTheDueTimer) {
    const WindowHandle a = make_window();
    // Timer 7 with a 100 ms period is first due at 1100.
    ASSERT_TRUE(queue->set_timer(a, 7, 100));
    Message m;
    // Nothing else is ready, so get moves the clock to 1100 instead of waiting.
    ASSERT_TRUE(queue->get(m));
    EXPECT_EQ(m.window, a);
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wparam, 7u);
    EXPECT_EQ(m.time, 1100u);
    EXPECT_EQ(time->now(), 1100u);
    ASSERT_TRUE(queue->get(m));
    EXPECT_EQ(m.time, 1200u) << "the timer repeats with its period";
}

TEST_F(WindowTimerTest, ResettingReArmsAFullPeriodFromNow) {
    const WindowHandle a = make_window();
    queue->set_timer(a, 1, 100);
    time->advance(60);
    // Set again at 1060, the timer is due at 1060 + 100 = 1160, and the old 1100 no longer counts.
    queue->set_timer(a, 1, 100);
    ASSERT_TRUE(queue->timer(a, 1));
    EXPECT_EQ(queue->timer(a, 1)->due, 1160u);
    time->advance(40);
    Message m;
    // At 1100 nothing fires, because the old due time was replaced.
    EXPECT_FALSE(queue->peek(m, PeekMode::remove)) << "the first due time is gone";
    ASSERT_TRUE(queue->get(m));
    EXPECT_EQ(m.time, 1160u);
}

TEST_F(WindowTimerTest, KilledTimerNeverFires) {
    const WindowHandle a = make_window();
    queue->set_timer(a, 1, 10);
    EXPECT_TRUE(queue->kill_timer(a, 1));
    // A second kill finds no timer.
    EXPECT_FALSE(queue->kill_timer(a, 1));
    EXPECT_FALSE(queue->timer(a, 1));
    time->advance(1000);
    Message m;
    EXPECT_FALSE(queue->peek(m, PeekMode::remove));
}

TEST_F(WindowTimerTest, TimersAreKeptPerWindowAndId) {
    const WindowHandle a = make_window();
    const WindowHandle b = make_window();
    queue->set_timer(a, 1, 30);
    queue->set_timer(a, 2, 10);
    queue->set_timer(b, 1, 15);
    queue->kill_timer(a, 1);
    // A window that does not exist cannot get a timer.
    EXPECT_FALSE(queue->set_timer(static_cast<WindowHandle>(999), 1, 10));
    // Timer a/2 is due at 1010, before b/1 at 1015; the killed a/1, which would be due at 1030, no
    // longer counts.
    EXPECT_EQ(queue->next_timer_due(), 1010u);

    Message m;
    ASSERT_TRUE(queue->get(m));
    EXPECT_EQ((Received{m.window, m.message, m.wparam, 0}), (Received{a, WM_TIMER, 2, 0}));
    ASSERT_TRUE(queue->get(m));
    EXPECT_EQ((Received{m.window, m.message, m.wparam, 0}), (Received{b, WM_TIMER, 1, 0}));
    queue->destroy_window(b);
    EXPECT_FALSE(queue->timer(b, 1)) << "a window's timers go with it";
}

TEST_F(WindowTimerTest, PostedMessagesGoFirstAndTheMostOverdueTimerLeads) {
    const WindowHandle a = make_window();
    queue->set_timer(a, 1, 50);
    queue->set_timer(a, 2, 20);
    time->advance(100);
    queue->post(a, WM_USER);
    Message m;
    ASSERT_TRUE(queue->peek(m, PeekMode::remove));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(queue->peek(m, PeekMode::remove));
    // At 1100 both timers are overdue. Timer 2 was due at 1020 and timer 1 at 1050, so timer 2
    // comes first.
    EXPECT_EQ(m.wparam, 2u);
    ASSERT_TRUE(queue->peek(m, PeekMode::remove));
    EXPECT_EQ(m.wparam, 1u);
    EXPECT_FALSE(queue->peek(m, PeekMode::remove)) << "a late timer fires once, not per period";
    // Taken at 1100, timer 2 is re-armed at 1100 + 20 = 1120 instead of at the periods it missed.
    EXPECT_EQ(queue->timer(a, 2)->due, 1120u);
}

TEST_F(WindowTimerTest, PeekNeitherWaitsNorAdvancesTime) {
    const WindowHandle a = make_window();
    queue->set_timer(a, 1, 10);
    Message m;
    EXPECT_FALSE(queue->peek(m, PeekMode::remove));
    EXPECT_EQ(time->now(), 1000u);
    time->advance(10);
    ASSERT_TRUE(queue->peek(m, PeekMode::keep));
    // With keep, the due timer is shown without being re-armed, so it shows again and its due time
    // stays 1010.
    ASSERT_TRUE(queue->peek(m, PeekMode::keep)) << "keeping does not re-arm";
    EXPECT_EQ(queue->timer(a, 1)->due, 1010u);
}

TEST_F(WindowTimerTest, ZeroPeriodStillLetsTimePass) {
    const WindowHandle a = make_window();
    queue->set_timer(a, 1, 0);
    Message m;
    ASSERT_TRUE(queue->get(m));
    ASSERT_TRUE(queue->get(m));
    // Each firing of a zero-period timer lets 1 ms pass, so the second firing carries 1002.
    EXPECT_EQ(m.time, 1002u);
}

TEST_F(WindowTimerTest, FilteredGetAdvancesOnlyToTimersItWouldTake) {
    const WindowHandle a = make_window();
    const WindowHandle b = make_window();
    queue->set_timer(a, 1, 10);
    queue->set_timer(b, 1, 500);
    Message m;
    // The filter excludes a's timer due at 1010, so get moves time straight to b's timer at 1500.
    ASSERT_TRUE(queue->get(m, MessageFilter{b, WM_TIMER, WM_TIMER}));
    EXPECT_EQ(m.window, b);
    EXPECT_EQ(time->now(), 1500u);
}

}  // namespace
}  // namespace platform
