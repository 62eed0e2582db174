#pragma once

#include <chrono>

// The steps of one timed run, each measured from the end of the one before.
using Clock = std::chrono::steady_clock;

// The milliseconds since `lap`, which moves on to now.
inline double ms_since(Clock::time_point& lap) {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - lap).count();
    lap = now;
    return ms;
}
