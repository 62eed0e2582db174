#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// The one source of time for tick counts, message time stamps, sleeps, window
// timers and stopwatches. Time is whole milliseconds since the clock began, in
// 64 bits: it never wraps and never goes back, so differences of two readings
// are always plain subtractions. tick_count() offers the phone's 32-bit view.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock began.
    virtual uint64_t now() const = 0;
    // Rests the calling thread for ms milliseconds of this clock's time.
    virtual void sleep(uint32_t ms) = 0;
    // True for a clock whose time moves only when someone advances it.
    virtual bool is_virtual() const { return false; }
    // A virtual clock moves forward to time (never back); a real one ignores it.
    virtual void advance_to(uint64_t) {}
};

// The process's clock: the real monotonic clock unless set_clock chose another.
Clock& clock();
// Chooses the process's clock at start-up (the headless display and tests
// choose a VirtualClock); null goes back to the real clock. Only while no
// other thread reads the clock, and before any window timer is set: due times
// already taken belong to the old clock's time line.
void set_clock(std::shared_ptr<Clock> clock);

// clock().now() cut to 32 bits, like the phone's tick count: it wraps after
// about 49.7 days, so compare two of them only by unsigned subtraction.
uint32_t tick_count();

}  // namespace platform
