/*
 * Drives Timer through the SchedulerTest fixture, whose advance moves time forward and runs
 * whatever became due. The tests cover one-shot firing, moving the due time, cancelling, and the
 * single window timer armed for the nearest due time. Recorder logs each firing with the clock
 * reading at that moment. It can also run an action inside on_timer, which lets a test restart or
 * delete timers while a pass is running. live_count and armed_delay let each test confirm that
 * nothing is left scheduled.
 */
#include "framework/foundation/scheduler/Timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/foundation/scheduler/TimerListener.h"
#include "tests/framework/foundation/scheduler/SchedulerFixture.h"

namespace foundation {

namespace {

// Records when each timer fired and runs an optional action inside on_timer.
class Recorder : public TimerListener {
public:
    void on_timer(Timer* timer) override {
        // The clock is read at the moment of firing. The expected times below are the fixture's
        // start of 5000 plus the delay, so a 0.1 s timer fires at 5100.
        fired.push_back({timer, platform::clock().now()});
        if (action) {
            action(timer);
        }
    }
    struct Firing {
        Timer* timer;
        uint64_t at;
        // The defaulted comparison lets whole lists of firings be compared with one EXPECT_EQ.
        bool operator==(const Firing&) const = default;
    };
    std::vector<Firing> fired;
    std::function<void(Timer*)> action;
};

using TimerTest = SchedulerTest;

TEST_F(TimerTest, FiresOnceWhenDue) {
    Recorder listener;
    Timer timer(&listener);
    // after takes seconds, so 0.1 becomes 100 ms. At 99 ms the timer is one short, and the next 1
    // ms makes it due.
    timer.after(0.1);
    EXPECT_TRUE(timer.is_pending());
    advance(99);
    EXPECT_TRUE(listener.fired.empty());
    advance(1);
    EXPECT_EQ(listener.fired, (std::vector<Recorder::Firing>{{&timer, 5100}}));
    EXPECT_FALSE(timer.is_pending());
    advance(1000);
    EXPECT_EQ(listener.fired.size(), 1u) << "one-shot";
    // -1 means no window timer is armed, because nothing is left waiting.
    EXPECT_EQ(armed_delay(), -1);
    EXPECT_EQ(scheduler->live_count(), 0);
}

TEST_F(TimerTest, StartingAgainMovesTheDueTime) {
    Recorder listener;
    Timer timer(&listener);
    timer.after(0.1);
    advance(50);
    // Starting again at 50 ms moves the due time from 100 ms to 150 ms after the start.
    timer.after(0.1);
    advance(50);
    EXPECT_TRUE(listener.fired.empty()) << "the first due time never fires";
    advance(50);
    EXPECT_EQ(listener.fired, (std::vector<Recorder::Firing>{{&timer, 5150}}));
    advance(1000);
    EXPECT_EQ(listener.fired.size(), 1u);
}

TEST_F(TimerTest, SubMillisecondDelayIsDueAtOnce) {
    Recorder listener;
    Timer timer(&listener);
    // A delay under one millisecond is due at once. No window timer is needed, and the timer only
    // waits for the next pump.
    timer.after(0.0004);
    EXPECT_EQ(armed_delay(), -1) << "due already: nothing to arm";
    pump();
    EXPECT_EQ(listener.fired, (std::vector<Recorder::Firing>{{&timer, 5000}}));
}

TEST_F(TimerTest, CancellingAPendingTimerDropsItsRun) {
    Recorder listener;
    Timer timer(&listener);
    timer.after(0);  // completed at once, waiting for its run
    // Cancel also withdraws the run that was already posted, so live_count drops to 0 and the
    // listener is never called.
    timer.cancel();
    EXPECT_FALSE(timer.is_pending());
    EXPECT_EQ(scheduler->live_count(), 0);
    advance(1000);
    EXPECT_TRUE(listener.fired.empty());
}

TEST_F(TimerTest, CancellingAWaitingTimer) {
    Recorder listener;
    Timer timer(&listener);
    timer.after(0.5);
    timer.cancel();
    EXPECT_EQ(armed_delay(), -1);
    advance(1000);
    EXPECT_TRUE(listener.fired.empty());
    EXPECT_EQ(scheduler->live_count(), 0);
}

TEST_F(TimerTest, CancellingAnIdleTimerDoesNothing) {
    Recorder listener;
    Timer timer(&listener);
    timer.cancel();
    // pump returns how many messages it handled, so 0 shows that cancelling an idle timer posted
    // nothing.
    EXPECT_EQ(pump(), 0) << "nothing was posted";
    timer.after(0.01);
    advance(10);
    // Cancelling after the timer has fired changes nothing, and its one firing stays recorded.
    timer.cancel();
    EXPECT_EQ(listener.fired.size(), 1u);
}

TEST_F(TimerTest, OneWindowTimerPointsAtTheNearestDueTime) {
    Recorder listener;
    Timer at50(&listener), at20(&listener), at80(&listener);
    at50.after(0.05);
    at20.after(0.02);
    at80.after(0.08);
    // With due times of 20, 50 and 80 ms, the window timer is armed for the nearest one.
    EXPECT_EQ(armed_delay(), 20);
    advance(20);
    ASSERT_EQ(listener.fired.size(), 1u);
    EXPECT_EQ(listener.fired[0].timer, &at20);
    EXPECT_EQ(armed_delay(), 30) << "the 30 ms left of the 50 ms timer";
    advance(30);
    // After 50 ms have passed, the 80 ms timer has 30 ms left.
    EXPECT_EQ(armed_delay(), 30);
    advance(30);
    EXPECT_EQ(listener.fired,
              (std::vector<Recorder::Firing>{{&at20, 5020}, {&at50, 5050}, {&at80, 5080}}));
    EXPECT_EQ(armed_delay(), -1);
}

TEST_F(TimerTest, VeryLongDelaysDoNotArmTheWindowTimerByThemselves) {
    Recorder listener;
    Timer far(&listener), near(&listener);
    far.after(10000.0);  // 10,000,000 ms
    // 10,000 s is past the limit for arming the window timer. 9999.999 s, one millisecond less,
    // does arm it, for 9,999,999 ms.
    EXPECT_EQ(armed_delay(), -1);
    far.after(9999.999);
    EXPECT_EQ(armed_delay(), 9'999'999);
    // far is moved past the limit again, so only near arms the window. When near fires at 1000 ms,
    // the rescan leaves far unarmed.
    far.after(20000.0);
    near.after(1.0);
    advance(1000);
    EXPECT_EQ(listener.fired.size(), 1u);
    EXPECT_EQ(armed_delay(), -1) << "the far timer waits until some other timer re-scans";
    far.cancel();
}

TEST_F(TimerTest, BlockingGetReachesTheDueTimeByItself) {
    Recorder listener;
    Timer timer(&listener);
    timer.after(2.5);
    // The loop calls no advance, so the blocking get must wait on its own until the 2.5 s due time
    // (7500). Posting quit from the listener then ends the loop.
    listener.action = [&](Timer*) { queue->post_quit(0); };
    platform::Message message;
    while (queue->get(message)) {
        queue->dispatch(message);
    }
    EXPECT_EQ(listener.fired, (std::vector<Recorder::Firing>{{&timer, 7500}}));
}

TEST_F(TimerTest, ListenerMayRestartItsTimer) {
    Recorder listener;
    Timer timer(&listener);
    // Each firing restarts the same timer from inside on_timer for another 40 ms.
    listener.action = [](Timer* t) { t->after(0.04); };
    timer.after(0.04);
    advance(40);
    advance(40);
    advance(40);
    EXPECT_EQ(listener.fired.size(), 3u);
    listener.action = nullptr;
    // With the action cleared, the fourth firing is the last, and the fifth advance finds nothing
    // pending.
    advance(40);
    advance(40);
    EXPECT_EQ(listener.fired.size(), 4u);
}

TEST_F(TimerTest, ListenerMayDeleteItsOwnTimer) {
    Recorder listener;
    // The timer is on the heap so the listener can delete it in the middle of the scheduler's
    // pass.
    auto* doomed = new Timer(&listener);
    Timer survivor(&listener);
    listener.action = [&](Timer* t) {
        if (t == doomed) {
            delete t;
        }
    };
    doomed->after(0.01);
    survivor.after(0.01);
    // Both timers are due at once. doomed fires first and deletes itself, and survivor must still
    // be reached in the same pass.
    advance(10);
    ASSERT_EQ(listener.fired.size(), 2u);
    EXPECT_EQ(listener.fired[1].timer, &survivor) << "the pass goes on after the deletion";
    EXPECT_EQ(scheduler->live_count(), 0);
}

TEST_F(TimerTest, ListenerMayDeleteAnotherPendingTimer) {
    Recorder listener;
    auto first = std::make_unique<Timer>(&listener);
    auto second = std::make_unique<Timer>(&listener);
    // The first firing destroys second before its turn, so second's pending run must be dropped
    // instead of being dispatched.
    listener.action = [&](Timer*) { second.reset(); };
    first->after(0.01);
    second->after(0.01);
    advance(10);
    EXPECT_EQ(listener.fired.size(), 1u) << "the deleted timer never runs";
    EXPECT_EQ(scheduler->live_count(), 0);
}

TEST_F(TimerTest, DestroyingAStartedTimerCancelsIt) {
    Recorder listener;
    {
        // Leaving this scope destroys a started timer, and its scheduled entry must go with it.
        Timer timer(&listener);
        timer.after(0.01);
    }
    EXPECT_EQ(scheduler->live_count(), 0);
    advance(100);
    EXPECT_TRUE(listener.fired.empty());
}

}  // namespace

}  // namespace foundation
