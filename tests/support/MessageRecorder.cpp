/*
 * Records the messages in a range that reach one window of a queue. The constructor creates the
 * window with a procedure that stores messages in [first, last] and hands the rest to the default
 * procedure. wait_for() dispatches the queue itself, so recording happens only on the thread
 * calling it. The destructor destroys the window.
 */
#include "tests/support/MessageRecorder.h"

#include <chrono>

#include "framework/platform/clock/Clock.h"

using platform::Message;
using platform::PeekMode;

MessageRecorder::MessageRecorder(platform::MessageQueue& queue, uint32_t first, uint32_t last)
    : queue_(queue) {
    window_ =
        queue_.create_window(u"MessageRecorder", u"",
                             [this, first, last](platform::WindowHandle window, uint32_t m,
                                                 uintptr_t wparam, intptr_t lparam) {
                                 // Both bounds are inclusive; a single message is recorded with
                                 // first == last.
                                 if (m >= first && m <= last) {
                                     messages_.push_back({m, wparam, lparam});
                                     if (on_message) {
                                         // Runs after push_back, so messages() already holds the
                                         // entry.
                                         on_message(messages_.back());
                                     }
                                     return intptr_t{0};
                                 }
                                 return platform::default_window_proc(window, m, wparam, lparam);
                             });
}

MessageRecorder::~MessageRecorder() {
    queue_.destroy_window(window_);
}

bool MessageRecorder::wait_for(size_t count, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        Message message;
        while (queue_.peek(message, PeekMode::remove)) {
            queue_.dispatch(message);
        }
        const auto now = std::chrono::steady_clock::now();
        // Checked after draining, so a timeout of 0 still counts what was already queued.
        if (messages_.size() >= count || now >= end) {
            return messages_.size() >= count;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        // Blocks until something arrives or until the remaining time passes; the +1 adds one unit
        // past what remains.
        queue_.wait_until(platform::clock().now() + static_cast<uint64_t>(left.count()) + 1);
    }
}

void MessageRecorder::pump_for(int ms) {
    // SIZE_MAX is never reached, so this pumps until the time runs out.
    wait_for(SIZE_MAX, ms);
}
