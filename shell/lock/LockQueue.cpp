/*
 * Sends one-byte lock and unlock notices over a named queue. send makes a temporary queue object,
 * create opens the writer, and write_message writes the byte with a one-second timeout. Each step
 * logs its start and its outcome.
 */
#include "shell/lock/LockQueue.h"

#include <chrono>
#include <utility>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/time/DateTime.h"
#include "framework/platform/ipc/NamedQueue.h"

namespace panemo {

LockQueue::LockQueue(WString name) : name_(std::move(name)) {}

LockQueue::~LockQueue() = default;

bool LockQueue::create() {
    log_stream() << "create write_queue begin\n";
    writer_ = platform::NamedQueueWriter::open(name_, kMaxMessageBytes);
    if (!writer_) {
        log_stream() << "create write_queue end false CreateMsgQueue\n";
        return false;
    }
    log_stream() << "create write_queue end true\n";
    return true;
}

bool LockQueue::write_message(uint8_t value) {
    log_stream() << "write_message begin " << static_cast<int>(value) << "\n";
    const uint8_t message[1] = {value};
    // A create that failed or never ran leaves writer_ null, so the write fails here instead.
    if (!writer_ || !writer_->write(message, std::chrono::milliseconds(kWriteTimeoutMs))) {
        log_stream() << "write_message end false WriteMsgQueue\n";
        return false;
    }
    log_stream() << DateTime::now().format_time_seconds() << " write_message end true\n";
    return true;
}

bool LockQueue::send(uint8_t value) {
    // Uses the default name; the writer closes when the object goes at return.
    LockQueue queue;
    if (!queue.create()) {
        return false;
    }
    log_stream() << "queue write\n";
    return queue.write_message(value);
}

}  // namespace panemo
