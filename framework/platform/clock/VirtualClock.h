#pragma once

#include <atomic>

#include "framework/platform/clock/Clock.h"

namespace platform {

// A clock for tests and the headless display: its time moves only when it is
// advanced. sleep() advances it instead of resting, and a blocking get of the
// message queue advances it to the next due timer when nothing else can
// happen. Any thread may read or advance it.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(uint64_t start = 0) : now_(start) {}
    uint64_t now() const override { return now_.load(); }
    void sleep(uint32_t ms) override { advance(ms); }
    bool is_virtual() const override { return true; }
    void advance_to(uint64_t time) override;
    void advance(uint64_t ms) { now_.fetch_add(ms); }

private:
    std::atomic<uint64_t> now_{0};
};

}  // namespace platform
