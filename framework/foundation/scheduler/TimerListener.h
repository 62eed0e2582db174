#pragma once

namespace foundation {

class Timer;

// Implemented by screens and controllers that start timers.
class TimerListener {
public:
    // The timer fired. Timers are one-shot: to repeat, call Timer::after
    // again. The listener may delete the timer here.
    virtual void on_timer(Timer* timer) = 0;
    virtual ~TimerListener() = default;
};

}  // namespace foundation
