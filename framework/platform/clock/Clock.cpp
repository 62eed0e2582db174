#include "framework/platform/clock/Clock.h"

#include <mutex>
#include <vector>

#include "framework/platform/clock/MonotonicClock.h"

namespace platform {

namespace {

struct ClockState {
    std::mutex mutex;
    std::shared_ptr<Clock> real = std::make_shared<MonotonicClock>();
    std::shared_ptr<Clock> current = real;
    // Clocks replaced by set_clock stay alive, so that a reference a thread
    // took just before a switch never dangles.
    std::vector<std::shared_ptr<Clock>> retired;
};

ClockState& state() {
    // Never destroyed: threads and static destructors may read the time late.
    static ClockState* clocks = new ClockState;
    return *clocks;
}

}  // namespace

Clock& clock() {
    ClockState& clocks = state();
    std::lock_guard lock(clocks.mutex);
    return *clocks.current;
}

void set_clock(std::shared_ptr<Clock> clock) {
    ClockState& clocks = state();
    std::lock_guard lock(clocks.mutex);
    if (clocks.current != clocks.real) {
        clocks.retired.push_back(clocks.current);
    }
    clocks.current = clock ? std::move(clock) : clocks.real;
}

uint32_t tick_count() {
    return static_cast<uint32_t>(clock().now());
}

}  // namespace platform
