#pragma once

#include <cstdint>

#include "framework/foundation/scheduler/CActive.h"

namespace foundation {

class Timer;

// The active object behind a Timer: due at a clock time, completed by the
// scheduler's update_timers when that time has come.
class CTimer : public CActive {
public:
    explicit CTimer(Timer* owner) : owner_(owner) {}

    // (Re)starts the timer: a pending run is dropped, and the timer is due
    // seconds from now, rounded to the nearest millisecond.
    void after(double seconds);
    // Clock time in milliseconds (Clock::now) when it is due.
    int64_t due() const { return due_; }

    // Calls the owner's listener.
    void run() override;
    // Makes the timer due now, which completes it at once.
    void do_cancel() override;

private:
    Timer* owner_{nullptr};
    int64_t due_{0};
};

}  // namespace foundation
