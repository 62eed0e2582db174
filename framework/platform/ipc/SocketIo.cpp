/*
 * Wraps Unix stream sockets so that every wait is measured against a steady-clock deadline.
 * connect_unix bounds a blocking connect with SO_SNDTIMEO and then switches the socket to
 * non-blocking. send_exact and receive_exact loop over MSG_DONTWAIT calls, and when the socket is
 * not ready they wait in poll for the milliseconds left. No state is kept between calls.
 */
#include "framework/platform/ipc/SocketIo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "framework/platform/ipc/UnixAddress.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

bool set_non_blocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Waits until fd is ready for events or the deadline passes.
bool wait_ready(int fd, short events, Deadline deadline) {
    while (true) {
        const int left = milliseconds_left(deadline);
        // A spent deadline ends the wait. A poll that timed out returns 0 and loops back, where
        // left is now 0.
        if (left == 0) {
            return false;
        }
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, left);
        if (ready > 0) {
            return true;
        }
        // EINTR loops back with the time left recomputed, so the deadline still holds.
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

Deadline deadline_after(std::chrono::milliseconds timeout) {
    return std::chrono::steady_clock::now() + timeout;
}

int milliseconds_left(Deadline deadline) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
        return 0;
    }
    // Rounding up keeps a remainder from counting as passed: 0.3 ms left gives 1, not 0.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    // Clamped because poll takes an int; very long timeouts would overflow it.
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

UniqueFd listen_unix(const fs::path& path, int backlog) {
    const UnixAddress address(path);
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // The listening socket is non-blocking, so accept on it returns at once when nobody waits.
    if (!address.valid() || !fd || !set_non_blocking(fd.get())) {
        return {};
    }
    struct stat info;
    // lstat does not follow links. Only an existing socket file is unlinked; a regular file,
    // folder or link there makes the call fail.
    if (lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || unlink(path.c_str()) != 0) {
            return {};
        }
    }
    if (bind(fd.get(), address.get(), address.size()) != 0) {
        return {};
    }
    // On failure the freshly bound socket file is removed, so none is left behind.
    if (chmod(path.c_str(), 0600) != 0 || listen(fd.get(), backlog) != 0) {
        unlink(path.c_str());
        return {};
    }
    return fd;
}

UniqueFd connect_unix(const fs::path& path, Deadline deadline) {
    const UnixAddress address(path);
    if (!address.valid()) {
        return {};
    }
    while (true) {
        // A blocking connect waits for room in a full backlog; the send
        // timeout bounds that wait (0 would mean forever, hence the check).
        const int left = milliseconds_left(deadline);
        UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (left == 0 || !fd) {
            return {};
        }
        // For example, 2500 ms left becomes {2 s, 500000 µs}.
        const timeval limit{left / 1000, (left % 1000) * 1000};
        if (setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit)) != 0) {
            return {};
        }
        if (connect(fd.get(), address.get(), address.size()) == 0) {
            // Connected; the socket goes non-blocking so that send_exact and receive_exact do
            // their own waiting.
            return set_non_blocking(fd.get()) ? std::move(fd) : UniqueFd();
        }
        // After EINTR the loop starts over with a new socket and the time that is left.
        if (errno != EINTR) {
            return {};
        }
    }
}

bool send_exact(int fd, const void* source, size_t n, Deadline deadline) {
    const auto* from = static_cast<const char*>(source);
    while (n > 0) {
        // MSG_NOSIGNAL makes a closed peer give EPIPE instead of raising SIGPIPE.
        const ssize_t sent = send(fd, from, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            from += sent;
            n -= static_cast<size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_ready(fd, POLLOUT, deadline)) {
                return false;
            }
        } else {
            // A zero-byte send or any other error fails the whole transfer.
            return false;
        }
    }
    return true;
}

bool receive_exact(int fd, void* destination, size_t n, Deadline deadline) {
    auto* to = static_cast<char*>(destination);
    while (n > 0) {
        const ssize_t got = recv(fd, to, n, MSG_DONTWAIT);
        if (got > 0) {
            to += got;
            n -= static_cast<size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_ready(fd, POLLIN, deadline)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

bool peer_uid(int fd, uid_t& out) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials)) {
        return false;
    }
    out = credentials.uid;
    return true;
}

}  // namespace platform
