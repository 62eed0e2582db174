/*
 * Turns a queue name into a socket path in the run folder and carries messages between one reader,
 * which binds that path, and writers, which send datagrams to it. Both sides derive the path
 * through message_queue_path, so a writer and a reader opened with the same name meet at one file.
 * The writer connects again on every write, so it can be opened before any reader exists and still
 * finds a reader that started later. Messages longer than the size given at open are refused by
 * the writer and discarded by the reader.
 */
#include "framework/platform/ipc/NamedQueue.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>

#include "framework/platform/ipc/RunFolder.h"
#include "framework/platform/ipc/SocketIo.h"
#include "framework/platform/ipc/UnixAddress.h"
#include "framework/platform/text/Unicode.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Only these bytes stay as they are; every other byte is escaped, including each byte of a
// multi-byte UTF-8 character.
bool plain_byte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// Non-blocking, so a send to a full reader queue fails with EAGAIN and write can wait with poll
// within its own deadline.
UniqueFd datagram_socket() {
    return UniqueFd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

// Whether a reader has the socket at the address bound now.
bool reader_present(const UnixAddress& address) {
    // A connect to a path with no socket bound to it fails, so a stale socket file left by an
    // ended reader does not count as a reader.
    const UniqueFd probe = datagram_socket();
    return probe && connect(probe.get(), address.get(), address.size()) == 0;
}

}  // namespace

std::optional<fs::path> message_queue_path(WStringView name) {
    const auto run = run_folder();
    if (!run || name.empty()) {
        return std::nullopt;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string file = "msgq-";
    for (const unsigned char c : utf16_to_utf8(name)) {
        if (plain_byte(c)) {
            file += static_cast<char>(c);
        } else {
            file += '%';
            // For '/' (0x2F), c >> 4 is 2 and c & 15 is 15, giving "%2F".
            file += kHex[c >> 4];
            file += kHex[c & 15];
        }
    }
    return *run / file;
}

NamedQueueWriter::NamedQueueWriter(UnixAddress address, size_t max_message_bytes, UniqueFd fd)
    : address_(std::move(address)), max_message_bytes_(max_message_bytes), fd_(std::move(fd)) {}

std::unique_ptr<NamedQueueWriter> NamedQueueWriter::open(WStringView name,
                                                         size_t max_message_bytes) {
    const auto path = message_queue_path(name);
    UniqueFd fd = datagram_socket();
    if (!path || !fd) {
        return nullptr;
    }
    UnixAddress address(*path);
    if (!address.valid()) {
        return nullptr;
    }
    return std::unique_ptr<NamedQueueWriter>(
        new NamedQueueWriter(std::move(address), max_message_bytes, std::move(fd)));
}

bool NamedQueueWriter::write(std::span<const uint8_t> message, std::chrono::milliseconds timeout) {
    if (message.size() > max_message_bytes_) {
        return false;
    }
    // Connected for each write, so a reader that came or went since the last
    // one is found; a connected datagram socket also lets poll wait for room
    // in the reader's queue.
    if (connect(fd_.get(), address_.get(), address_.size()) != 0) {
        return false;
    }
    const Deadline deadline = deadline_after(timeout);
    while (true) {
        if (send(fd_.get(), message.data(), message.size(), MSG_NOSIGNAL) >= 0) {
            return true;
        }
        // EINTR is retried like a full queue; any other error, such as the reader leaving, ends
        // the write at once.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        const int left = milliseconds_left(deadline);
        if (left == 0) {
            return false;
        }
        pollfd wait{fd_.get(), POLLOUT, 0};
        if (poll(&wait, 1, left) < 0 && errno != EINTR) {
            return false;
        }
    }
}

NamedQueueReader::NamedQueueReader(fs::path path, size_t max_message_bytes, UniqueFd fd)
    : path_(std::move(path)), max_message_bytes_(max_message_bytes), fd_(std::move(fd)) {}

NamedQueueReader::~NamedQueueReader() {
    // A reader that ends without running this leaves the file behind, and the next open replaces
    // it.
    unlink(path_.c_str());
}

std::unique_ptr<NamedQueueReader> NamedQueueReader::open(WStringView name,
                                                         size_t max_message_bytes) {
    const auto path = message_queue_path(name);
    if (!path) {
        return nullptr;
    }
    const UnixAddress address(*path);
    UniqueFd fd = datagram_socket();
    // The check for a live reader comes before the unlink, so a socket file that a reader still
    // has bound is never removed.
    if (!address.valid() || !fd || reader_present(address)) {
        return nullptr;
    }
    struct stat existing {};
    if (lstat(path->c_str(), &existing) == 0) {
        // Anything at the path other than a socket is left alone, and the open fails.
        if (!S_ISSOCK(existing.st_mode)) {
            return nullptr;
        }
        unlink(path->c_str());
    }
    // The run folder keeps others out already; the file is the user's alone
    // as well, like every file there.
    if (bind(fd.get(), address.get(), address.size()) != 0 || chmod(path->c_str(), 0600) != 0) {
        return nullptr;
    }
    return std::unique_ptr<NamedQueueReader>(
        new NamedQueueReader(*path, max_message_bytes, std::move(fd)));
}

std::optional<std::vector<uint8_t>> NamedQueueReader::read(std::chrono::milliseconds timeout) {
    pollfd wait{fd_.get(), POLLIN, 0};
    const int ready = poll(&wait, 1, timeout.count() < 0 ? -1 : static_cast<int>(timeout.count()));
    // A timeout returns 0 and a failed wait returns -1, and both give nothing, including a wait
    // interrupted by a signal.
    if (ready <= 0) {
        return std::nullopt;
    }
    // One byte beyond the limit, together with MSG_TRUNC, makes recv report an oversized
    // datagram's full length. With a limit of 100, a 150-byte datagram yields got = 150, which is
    // consumed and refused rather than returned cut short.
    std::vector<uint8_t> message(max_message_bytes_ + 1);
    const ssize_t got = recv(fd_.get(), message.data(), message.size(), MSG_TRUNC);
    if (got < 0 || static_cast<size_t>(got) > max_message_bytes_) {
        return std::nullopt;
    }
    message.resize(static_cast<size_t>(got));
    return message;
}

}  // namespace platform
