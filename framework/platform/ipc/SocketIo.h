#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>

#include "framework/platform/ipc/UniqueFd.h"

// Unix stream sockets with every wait bounded by a deadline: a peer that
// never accepts, never reads or never answers costs at most the time the
// caller allowed, never a hung process.
namespace platform {

using Deadline = std::chrono::steady_clock::time_point;

Deadline deadline_after(std::chrono::milliseconds timeout);
// What is left until the deadline, in whole milliseconds rounded up (0 once
// it has passed), as poll() takes it.
int milliseconds_left(Deadline deadline);

// A listening socket bound at path, which must not exist or be a stale
// socket file (it is replaced). The socket file gets mode 0600 before the
// socket listens, so no connection can arrive while it is looser. Invalid on
// failure.
UniqueFd listen_unix(const std::filesystem::path& path, int backlog);

// A connected, non-blocking socket, or invalid when the connection could not
// be made before the deadline (no socket file, nobody listening, or a full
// backlog that did not drain in time).
UniqueFd connect_unix(const std::filesystem::path& path, Deadline deadline);

// Move exactly n bytes, waiting for the socket at most until the deadline.
// False on a timeout, an error or (reading) the end of the stream.
bool send_exact(int fd, const void* source, size_t n, Deadline deadline);
bool receive_exact(int fd, void* destination, size_t n, Deadline deadline);

// The user id of the process at the other end, as the kernel recorded it
// when the connection was made; it cannot be claimed by the peer.
bool peer_uid(int fd, uid_t& out);

}  // namespace platform
