/*
 * Drives VelocityTracker through scripted pointer steps and checks its delta, position,
 * velocities, hold time and pressed state. feed turns each Step into a PointerEvent: presses and
 * releases go to on_pointer, moves go to add_sample, and ticks advance time through tick in
 * seconds. The table of cases covers the dead zone, the time span of the sample history, the sign
 * and truncation of velocities, and the cap on kept samples. Separate tests cover the idle state
 * and how the default dead zone follows the device dpi.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/foundation/motion/VelocityTracker.h"
#include "framework/platform/device/Device.h"
#include "tests/support/TempDevice.h"

namespace foundation {

namespace {

enum class Kind { Press, Move, Release, Tick };

struct Step {
    Kind kind;
    int x{0};
    int y{0};
    int time{0};  // ms for events; for ticks, dt in ms
};

Step press(int x, int y, int time) {
    return {Kind::Press, x, y, time};
}
Step move(int x, int y, int time) {
    return {Kind::Move, x, y, time};
}
Step release(int x, int y, int time) {
    return {Kind::Release, x, y, time};
}
Step tick(int ms) {
    return {Kind::Tick, 0, 0, ms};
}

void feed(VelocityTracker& tracker, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        // Only a press sets pressed, so a release reaches on_pointer with the field left at its
        // default; the release cases expect the tracker to read that as not pressed.
        PointerEvent event;
        event.x = step.x;
        event.y = step.y;
        event.time = step.time;
        switch (step.kind) {
            case Kind::Press:
                event.pressed = true;
                tracker.on_pointer(event);
                break;
            case Kind::Release:
                tracker.on_pointer(event);
                break;
            case Kind::Move:
                tracker.add_sample(event);
                break;
            case Kind::Tick:
                // A tick's time is a duration in ms, converted to seconds here. For example,
                // tick(100) then tick(200) add 0.3 to the hold time.
                tracker.tick(step.time / 1000.0);
                break;
        }
    }
}

// A press off the line of the moves that follow it, then `moves` samples
// 10 ms apart moving right from x = 110: whether the press still counts
// shows in the velocity.
std::vector<Step> press_then_line(int moves) {
    // Sample i lies at x = 100 + 10i at time 10i. With 24 moves the newest is x 340 at 240 ms, and
    // the press 340 px and 240 ms back gives 1416.67 px/s. Once the press drops out, sample 1 (x
    // 110, 10 ms) gives 240 px over 240 ms, which is 1000.
    std::vector<Step> steps{press(0, 0, 0)};
    for (int i = 1; i <= moves; ++i) {
        steps.push_back(move(100 + 10 * i, 0, 10 * i));
    }
    return steps;
}

}  // namespace

// Inside the dead zone, position and delta stay at the press and ticks grow hold_time. The zone is
// 10 px at dpi_shift 0 and 20 px at dpi_shift 1. A move to (109, 91) lies about 12.7 px from the
// press but stays inside, so each axis is compared on its own. A move of exactly the zone size
// leaves the zone, with the whole offset from the press as delta, and hold_time then reads -1.
TEST(VelocityTracker, SampleSequences) {
    struct Case {
        const char* name;
        uint8_t dpi_shift;
        std::vector<Step> steps;
        Point delta;
        Point position;
        double velocity_x;
        double velocity_y;
        double hold_time;
        bool pressed;
    };
    // Velocities are pixels per second, positive for up and left, truncated toward zero. For
    // example, 100 px down in 70 ms is 1428.57 and reads -1428. The span runs from the oldest
    // sample at most 250 ms old to the newest: at 251 ms the 100 ms sample becomes the oldest,
    // giving 40 px / 0.151 s = 264.9. A span of 49 ms gives no velocity, a release counts as the
    // last sample, and the press plus 24 moves fill the history.
    const Case cases[] = {
        {"moves of 9 pixels stay inside the dead zone while the hold time grows",
         0,
         {press(100, 100, 0), move(109, 91, 10), tick(100), move(91, 109, 20), tick(200)},
         {0, 0},
         {100, 100},
         0,
         0,
         0.3,
         true},
        {"a distance of exactly the zone leaves it with the whole distance as delta",
         0,
         {press(100, 100, 0), move(105, 100, 10), move(110, 100, 20), tick(100)},
         {10, 0},
         {110, 100},
         0,
         0,
         -1.0,
         true},
        {"a denser screen doubles the zone",
         1,
         {press(0, 0, 0), move(19, -19, 10), move(0, 20, 20)},
         {0, 20},
         {0, 20},
         0,
         0,
         -1.0,
         true},
        {"samples 300 ms apart leave only the newest and no velocity",
         0,
         {press(0, 0, 0), move(0, 50, 300), move(0, 100, 600)},
         {0, 0},
         {0, 100},
         0,
         0,
         -1.0,
         true},
        {"100 pixels up in 100 ms is +1000",
         0,
         {press(50, 300, 1000), move(50, 250, 1050), move(50, 200, 1100)},
         {0, -50},
         {50, 200},
         0,
         1000,
         -1.0,
         true},
        {"a finger moving down and right gives negative velocities, truncated",
         0,
         {press(0, 0, 0), move(7, 100, 70)},
         {7, 100},
         {7, 100},
         -100,
         -1428,
         -1.0,
         true},
        {"a sample 250 ms old still counts",
         0,
         {press(0, 0, 0), move(0, 20, 100), move(0, 60, 250)},
         {0, 40},
         {0, 60},
         0,
         -240,
         -1.0,
         true},
        {"a sample 251 ms old drops out of the span",
         0,
         {press(0, 0, 0), move(0, 20, 100), move(0, 60, 251)},
         {0, 40},
         {0, 60},
         0,
         -264,
         -1.0,
         true},
        {"below 50 ms there is no velocity",
         0,
         {press(0, 0, 0), move(0, 200, 49)},
         {0, 200},
         {0, 200},
         0,
         0,
         -1.0,
         true},
        {"a release inside the zone leaves the velocity at zero and stops the hold time",
         0,
         {press(0, 0, 0), move(5, 5, 100), tick(250), release(5, 5, 400), tick(1000)},
         {0, 0},
         {0, 0},
         0,
         0,
         0.25,
         false},
        {"a release after a fling is the last sample",
         0,
         {press(0, 200, 0), move(0, 100, 50), release(0, 0, 100)},
         {0, -100},
         {0, 0},
         0,
         2000,
         -1.0,
         false},
        {"a new press starts over",
         0,
         {press(0, 200, 0), move(0, 100, 50), release(0, 0, 100), press(30, 40, 500), tick(100)},
         {0, 0},
         {30, 40},
         0,
         0,
         0.1,
         true},
        {"25 samples keep the press",
         0,
         press_then_line(24),
         {10, 0},
         {340, 0},
         -1416,
         0,
         -1.0,
         true},
        {"a 26th sample pushes out the press",
         0,
         press_then_line(25),
         {10, 0},
         {350, 0},
         -1000,
         0,
         -1.0,
         true},
    };
    // Each case gets a fresh tracker, because every expectation assumes the idle start that
    // StartsIdle checks.
    for (const Case& c : cases) {
        VelocityTracker tracker(c.dpi_shift);
        feed(tracker, c.steps);
        EXPECT_EQ(tracker.last_delta(), c.delta) << c.name;
        EXPECT_EQ(tracker.last_position(), c.position) << c.name;
        EXPECT_EQ(tracker.velocity_x(), c.velocity_x) << c.name;
        EXPECT_EQ(tracker.velocity_y(), c.velocity_y) << c.name;
        EXPECT_NEAR(tracker.hold_time(), c.hold_time, 1e-9) << c.name;
        EXPECT_EQ(tracker.pressed(), c.pressed) << c.name;
    }
}

// -1 is the hold time both before any press and after the pointer has left the dead zone.
TEST(VelocityTracker, StartsIdle) {
    const VelocityTracker tracker(0);
    EXPECT_EQ(tracker.last_delta(), (Point{0, 0}));
    EXPECT_EQ(tracker.last_position(), (Point{0, 0}));
    EXPECT_EQ(tracker.velocity_x(), 0.0);
    EXPECT_EQ(tracker.velocity_y(), 0.0);
    EXPECT_EQ(tracker.hold_time(), -1.0);
    EXPECT_FALSE(tracker.pressed());
}

TEST(VelocityTracker, DeadZoneFollowsTheDeviceScreen) {
    struct Case {
        const char* dpi;
        int zone;
    };
    // The default constructor reads the zone from the current device, so each case writes dpi into
    // the config and reloads it before constructing. 96 dpi gives 10 px, and each doubling of the
    // dpi doubles the zone.
    constexpr Case cases[] = {{"96", 10}, {"192", 20}, {"384", 40}};
    for (const Case& c : cases) {
        TempDevice device;
        device.write_file("../device.conf", std::string("dpi = ") + c.dpi + "\n");
        platform::Device::current().reload_config();
        EXPECT_EQ(VelocityTracker().dead_zone(), c.zone) << c.dpi;
    }
}

}  // namespace foundation
