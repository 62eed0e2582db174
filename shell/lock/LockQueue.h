#pragma once

#include <cstdint>
#include <memory>

#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace platform {
class NamedQueueWriter;
}

namespace panemo {

// The writing end of the queue through which the shell tells a listener
// outside it that the lock screen was engaged (16) or released (17). One
// byte a message; each message uses a queue object of its own.
class LockQueue {
public:
    static constexpr uint8_t kLockDone = 16;
    static constexpr uint8_t kUnlockDone = 17;
    // At most 274 bytes a message, as the listener reads them.
    static constexpr size_t kMaxMessageBytes = 274;
    static constexpr int kWriteTimeoutMs = 1000;

    explicit LockQueue(WString name = u"Ostrel/Panemo");
    ~LockQueue();
    LockQueue(const LockQueue&) = delete;
    LockQueue& operator=(const LockQueue&) = delete;

    // Opens the queue for writing; false when it cannot be opened. Opening
    // does not need a reader: a write without one fails at once.
    bool create();
    // Writes one byte, waiting up to a second while the queue is full.
    bool write_message(uint8_t value);

    // A new queue object writes the one message and goes; false when it was
    // not delivered.
    static bool send(uint8_t value);

private:
    WString name_;
    std::unique_ptr<platform::NamedQueueWriter> writer_;
};

}  // namespace panemo
