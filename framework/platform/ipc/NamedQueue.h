#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/platform/ipc/UniqueFd.h"
#include "framework/platform/ipc/UnixAddress.h"
#include "framework/platform/text/WString.h"

namespace platform {

// The phone's named point-to-point message queues, played by a Unix datagram
// socket in the device's run folder: the reader binds it, writers send to it.
// The folder is private to the user (RunFolder.h), so only the user's own
// processes reach a queue. Each message is one datagram, delivered whole or
// not at all.
//
// A writer's open succeeds whether or not a reader is there, as creating a
// queue for writing does on the phone; a write then fails at once when no
// reader has the queue open, and when the reader is slow and its queue is
// full it waits for room at most the given time before it fails.

// The socket file of a queue name: "msgq-" and the name with every byte
// other than letters, digits, '.', '_' and '-' written as %XX
// ("Ostrel/Panemo" is "msgq-Ostrel%2FPanemo"). Nothing without a run folder.
std::optional<std::filesystem::path> message_queue_path(WStringView name);

class NamedQueueWriter {
public:
    // max_message_bytes: longer messages are refused by write.
    static std::unique_ptr<NamedQueueWriter> open(WStringView name, size_t max_message_bytes);

    bool write(std::span<const uint8_t> message, std::chrono::milliseconds timeout);

private:
    NamedQueueWriter(UnixAddress address, size_t max_message_bytes, UniqueFd fd);

    UnixAddress address_;
    size_t max_message_bytes_;
    UniqueFd fd_;
};

class NamedQueueReader {
public:
    // Binds the queue (0600); nothing when another reader has it or the run
    // folder is not usable. A socket file left by a reader that ended is
    // replaced.
    static std::unique_ptr<NamedQueueReader> open(WStringView name, size_t max_message_bytes);
    ~NamedQueueReader();
    NamedQueueReader(const NamedQueueReader&) = delete;
    NamedQueueReader& operator=(const NamedQueueReader&) = delete;

    // The next message; nothing when none came within the timeout (a
    // negative timeout waits without end).
    std::optional<std::vector<uint8_t>> read(std::chrono::milliseconds timeout);

private:
    NamedQueueReader(std::filesystem::path path, size_t max_message_bytes, UniqueFd fd);

    std::filesystem::path path_;
    size_t max_message_bytes_;
    UniqueFd fd_;
};

}  // namespace platform
