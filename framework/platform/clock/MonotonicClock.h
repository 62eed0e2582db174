#pragma once

#include <chrono>

#include "framework/platform/clock/Clock.h"

namespace platform {

// The real clock: the host's monotonic clock, counted from the moment this
// object was made. Sleeping rests the thread for real.
class MonotonicClock : public Clock {
public:
    MonotonicClock();
    uint64_t now() const override;
    void sleep(uint32_t ms) override;

private:
    std::chrono::steady_clock::time_point start_{};
};

}  // namespace platform
