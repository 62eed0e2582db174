#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "framework/foundation/scheduler/CActiveScheduler.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/window_messages/MessageQueue.h"
#include "tests/support/TempDevice.h"

namespace foundation {

// A message queue on a virtual clock with the process's scheduler, as the
// application makes them. Time passes only through advance.
class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest() { platform::set_clock(time); }
    ~SchedulerTest() override {
        scheduler.reset();
        queue.reset();
        platform::set_clock(nullptr);
    }

    // Dispatches every message that is ready now, as the run loop would.
    // Returns how many it dispatched.
    int pump() {
        int count = 0;
        platform::Message message;
        while (queue->peek(message, platform::PeekMode::remove)) {
            queue->dispatch(message);
            ++count;
        }
        return count;
    }
    void advance(uint64_t ms) {
        time->advance(ms);
        pump();
    }
    // The scheduler's window timer: the delay it was armed with, or -1 when off.
    int64_t armed_delay() const {
        const auto timer = queue->timer(scheduler->window(), CActiveScheduler::kTimerId);
        return timer ? static_cast<int64_t>(timer->period_ms) : -1;
    }

    TempDevice device;  // fatal reports write to its log
    std::shared_ptr<platform::VirtualClock> time = std::make_shared<platform::VirtualClock>(5000);
    std::unique_ptr<platform::MessageQueue> queue = std::make_unique<platform::MessageQueue>();
    std::unique_ptr<CActiveScheduler> scheduler =
        std::make_unique<CActiveScheduler>(u"HideraClass_Test");
};

}  // namespace foundation
