/*
 * Tests the process-wide clock, which set_clock can switch to a VirtualClock and back to the real
 * clock with nullptr. The virtual clock moves only through sleep, advance and advance_to.
 * tick_count exposes its low 32 bits.
 */
#include "framework/platform/clock/Clock.h"

#include <gtest/gtest.h>

#include "framework/platform/clock/VirtualClock.h"

namespace platform {
namespace {

class ClockTest : public ::testing::Test {
protected:
    // Resets to the real clock after every test, so virtual time cannot leak into later tests.
    void TearDown() override { set_clock(nullptr); }
};

TEST_F(ClockTest, VirtualTimeMovesOnlyWhenAdvanced) {
    auto time = std::make_shared<VirtualClock>(1000);
    set_clock(time);
    EXPECT_TRUE(clock().is_virtual());
    EXPECT_EQ(clock().now(), 1000u);
    // On a virtual clock, sleep returns at once and moves time forward by the requested amount.
    clock().sleep(25);
    EXPECT_EQ(clock().now(), 1025u);
    time->advance(5);
    EXPECT_EQ(clock().now(), 1030u);
    clock().advance_to(2000);
    EXPECT_EQ(clock().now(), 2000u);
    clock().advance_to(1500);
    EXPECT_EQ(clock().now(), 2000u) << "time never goes back";
}

TEST_F(ClockTest, NullGoesBackToTheRealClock) {
    set_clock(std::make_shared<VirtualClock>());
    set_clock(nullptr);
    EXPECT_FALSE(clock().is_virtual());
    const uint64_t first = clock().now();
    EXPECT_GE(clock().now(), first);
}

TEST_F(ClockTest, TickCountIsTheLow32BitsAndWraps) {
    auto time = std::make_shared<VirtualClock>(0xFFFFFFF0u);
    set_clock(time);
    const uint32_t before = tick_count();
    EXPECT_EQ(before, 0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 = 0x100000010, whose low 32 bits are 0x10.
    time->advance(0x20);
    EXPECT_EQ(tick_count(), 0x10u);
    EXPECT_EQ(tick_count() - before, 0x20u) << "unsigned differences survive the wrap";
    EXPECT_EQ(clock().now(), 0x100000010u) << "the clock itself never wraps";
}

}  // namespace
}  // namespace platform
