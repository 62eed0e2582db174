/*
 * Checks Stopwatch and TickStopwatch against a virtual clock. The fixture hands the clock to the
 * platform when each test starts and removes it when the test ends, so every reading comes only
 * from the advances a test makes. Stopwatch reports seconds as a double and TickStopwatch reports
 * whole milliseconds. In both, lap returns the time so far and starts the count again.
 */
#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/foundation/scheduler/TickStopwatch.h"

#include <gtest/gtest.h>

#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"

namespace foundation {

namespace {

class StopwatchTest : public ::testing::Test {
protected:
    // The clock must be installed before any stopwatch is built, because a stopwatch takes its
    // start reading when it is constructed.
    StopwatchTest() { platform::set_clock(time); }
    ~StopwatchTest() override { platform::set_clock(nullptr); }

    // The clock starts at 12345 ms, and every expectation below depends only on differences from
    // that start.
    std::shared_ptr<platform::VirtualClock> time = std::make_shared<platform::VirtualClock>(12345);
};

TEST_F(StopwatchTest, ElapsedAndLapInSeconds) {
    Stopwatch watch;
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.0);
    time->advance(1500);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 1.5);
    EXPECT_DOUBLE_EQ(watch.lap(), 1.5);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.0) << "a lap starts again";
    time->advance(7);
    // Only the 7 ms since the previous lap count, which gives 0.007 s.
    EXPECT_DOUBLE_EQ(watch.lap(), 0.007);
    time->advance(250);
    // restart drops the 250 ms that passed before it, so only the 40 ms after it are counted.
    watch.restart();
    time->advance(40);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.04);
}

TEST_F(StopwatchTest, CrossesTheTickCountWrap) {
    // The clock is set 256 ms below the point where a 32-bit millisecond count wraps. Advancing
    // 0x200 (512) crosses the wrap, and the unsigned difference must still come out as 512.
    time->advance_to(0xFFFFFF00u);
    Stopwatch watch;
    TickStopwatch ticks;
    time->advance(0x200);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.512);
    EXPECT_EQ(ticks.elapsed_ms(), 512u);
    EXPECT_EQ(ticks.lap_ms(), 512u);
    time->advance(3);
    EXPECT_EQ(ticks.lap_ms(), 3u);
}

}  // namespace

}  // namespace foundation
