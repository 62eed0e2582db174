#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/platform/window_messages/MessageQueue.h"

// A window of the test's message queue that records the messages in a range
// of numbers that reach it, for tests of what other threads and processes
// post.
class MessageRecorder {
public:
    struct Entry {
        uint32_t message;
        uintptr_t wparam;
        intptr_t lparam;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    MessageRecorder(platform::MessageQueue& queue, uint32_t first, uint32_t last);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    platform::WindowHandle window() const { return window_; }
    const std::vector<Entry>& messages() const { return messages_; }
    // Also called for every recorded message, after recording it.
    std::function<void(const Entry&)> on_message;

    // Dispatches the queue's messages until count are recorded or timeout_ms
    // of real time passed; true when they were.
    bool wait_for(size_t count, int timeout_ms);
    // Dispatches the queue's messages for ms of real time.
    void pump_for(int ms);

private:
    platform::MessageQueue& queue_;
    platform::WindowHandle window_;
    std::vector<Entry> messages_;
};
