#include "framework/foundation/scheduler/Timer.h"

#include "framework/foundation/scheduler/CActiveScheduler.h"
#include "framework/foundation/scheduler/CTimer.h"

namespace foundation {

Timer::Timer(TimerListener* listener)
    : timer_(std::make_unique<CTimer>(this)), listener_(listener) {}

Timer::~Timer() {
    cancel();
}

void Timer::after(double seconds) {
    timer_->after(seconds);
}

void Timer::cancel() {
    // An idle timer needs no scheduler, so idle timers may outlive it.
    if (timer_->is_active()) {
        CActiveScheduler::instance()->cancel_wait(timer_.get());
    }
}

bool Timer::is_pending() const {
    return timer_->is_active();
}

}  // namespace foundation
