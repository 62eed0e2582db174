#include "framework/foundation/scheduler/CTimer.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/scheduler/CActiveScheduler.h"
#include "framework/foundation/scheduler/Timer.h"
#include "framework/foundation/scheduler/TimerListener.h"
#include "framework/platform/clock/Clock.h"

namespace foundation {

namespace {

CActiveScheduler& scheduler() {
    CActiveScheduler* scheduler = CActiveScheduler::instance();
    if (!scheduler) {
        fatal_error("CTimer", "No active-object scheduler");
    }
    return *scheduler;
}

// Milliseconds of a delay in seconds: the integer part of seconds x 1000 +
// 0.5, so 0.0004 s is 0 ms. Delays beyond any use are held at a thousand
// years instead of overflowing.
int64_t delay_ms(double seconds) {
    constexpr double kLimit = 1000.0 * 365 * 24 * 3600 * 1000;
    const double ms = seconds * 1000 + 0.5;
    if (std::isnan(ms)) {
        return 0;
    }
    return static_cast<int64_t>(std::clamp(ms, -kLimit, kLimit));
}

int64_t now_ms() {
    return static_cast<int64_t>(platform::clock().now());
}

}  // namespace

void CTimer::after(double seconds) {
    CActiveScheduler& timers = scheduler();
    timers.cancel_wait(this);
    due_ = now_ms() + delay_ms(seconds);
    timers.set_active(this);
    timers.add_timer(this);
    timers.update_timers();
}

void CTimer::run() {
    // The listener may delete the owner, and this object with it: nothing of
    // this object is touched after the call.
    Timer* owner = owner_;
    if (TimerListener* listener = owner->listener()) {
        listener->on_timer(owner);
    }
}

void CTimer::do_cancel() {
    due_ = now_ms();
    scheduler().update_timers();
}

}  // namespace foundation
