/*
 * Shared gtest fixture for the message-queue tests. Each test gets a new MessageQueue, and a
 * VirtualClock starting at 1000 is set as the global clock. Windows made through make_window log
 * every message their procedure receives into received, under mutex. Received holds one logged
 * call, compares field by field and prints itself, so EXPECT_EQ can compare and show vectors of
 * them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/window_messages/MessageQueue.h"

namespace platform {

// A message as a window procedure received it.
struct Received {
    WindowHandle window;
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;

    bool operator==(const Received&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Received& r) {
        return out << "{window " << static_cast<uint32_t>(r.window) << ", message " << r.message
                   << ", " << r.wparam << ", " << r.lparam << "}";
    }
};

// A fresh queue on a virtual clock, and windows that record what reaches them.
class QueueTest : public ::testing::Test {
protected:
    // The member initialisers have already built time and queue when this installs the clock.
    QueueTest() { set_clock(time); }
    ~QueueTest() override {
        // The queue is destroyed while the virtual clock is still set; then the global clock is
        // cleared so later tests do not see it.
        queue.reset();
        set_clock(nullptr);
    }

    // A window whose procedure records every message and returns wparam * 2.
    WindowHandle make_window(const char16_t* class_name = u"Test", const char16_t* title = u"") {
        return queue->create_window(class_name, title,
                                    [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
                                        // received is shared with received_except_create, so each
                                        // access takes mutex.
                                        std::lock_guard lock(mutex);
                                        received.push_back(Received{w, m, wp, lp});
                                        // Doubling wparam lets tests check that dispatch and send
                                        // return the procedure's own result, e.g. wparam 21 gives
                                        // 42.
                                        return static_cast<intptr_t>(wp * 2);
                                    });
    }

    // Drops the WM_CREATE that each make_window call logs, so tests compare only the messages they
    // caused.
    std::vector<Received> received_except_create() {
        std::lock_guard lock(mutex);
        std::vector<Received> result;
        for (const Received& r : received) {
            if (r.message != WM_CREATE) {
                result.push_back(r);
            }
        }
        return result;
    }

    // 1000 is the base for all expected times, e.g. a 100 ms timer first fires at 1100.
    std::shared_ptr<VirtualClock> time = std::make_shared<VirtualClock>(1000);
    std::unique_ptr<MessageQueue> queue = std::make_unique<MessageQueue>();
    std::mutex mutex;
    std::vector<Received> received;
};

}  // namespace platform
