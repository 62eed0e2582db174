/*
 * Times intervals in whole milliseconds of platform::tick_count, kept in 32 bits.
 */
#include "framework/foundation/scheduler/TickStopwatch.h"

#include "framework/platform/clock/Clock.h"

namespace foundation {

TickStopwatch::TickStopwatch() {
    restart();
}

void TickStopwatch::restart() {
    start_ = platform::tick_count();
}

// Unsigned subtraction stays right across one wrap: a start of 0xFFFFFFF0 and a reading of 0x10
// give 32.
uint32_t TickStopwatch::elapsed_ms() const {
    return platform::tick_count() - start_;
}

uint32_t TickStopwatch::lap_ms() {
    const uint32_t now = platform::tick_count();
    const uint32_t elapsed = now - start_;
    start_ = now;
    return elapsed;
}

}  // namespace foundation
