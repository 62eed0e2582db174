/*
 * Counts milliseconds on std::chrono::steady_clock from the moment of construction, truncated by
 * duration_cast, and sleeps the calling thread for real.
 */
#include "framework/platform/clock/MonotonicClock.h"

#include <thread>

namespace platform {

MonotonicClock::MonotonicClock() : start_(std::chrono::steady_clock::now()) {}

uint64_t MonotonicClock::now() const {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void MonotonicClock::sleep(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
