/*
 * Times intervals against platform::clock's millisecond count: the start is kept as a double
 * holding whole milliseconds, and every result is turned into seconds.
 */
#include "framework/foundation/scheduler/Stopwatch.h"

#include "framework/platform/clock/Clock.h"

namespace foundation {

namespace {

uint64_t now_ms() {
    return platform::clock().now();
}

}  // namespace

Stopwatch::Stopwatch() {
    restart();
}

void Stopwatch::restart() {
    start_ = static_cast<double>(now_ms());
}

double Stopwatch::elapsed() const {
    return (static_cast<double>(now_ms()) - start_) * 0.001;
}

// Subtracts whole milliseconds, so 1234 ms since the start gives 1.234, and restarts at that same
// reading so no time falls between laps.
double Stopwatch::lap() {
    const uint64_t now = now_ms();
    const uint64_t elapsed = now - static_cast<uint64_t>(start_);
    start_ = static_cast<double>(now);
    return static_cast<double>(elapsed) * 0.001;
}

}  // namespace foundation
