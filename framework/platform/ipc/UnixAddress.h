#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <filesystem>
#include <string>

#include "framework/platform/ipc/UniqueFd.h"

namespace platform {

// The address of a Unix socket file, for bind, connect and sendto. sun_path
// holds only 107 bytes, and a device can live deep in a home folder; a
// longer path is reached through an open descriptor of its folder as
// /proc/self/fd/<n>/<name>, which the kernel resolves like the full path.
// The folder stays open while the address lives. Every socket of the device
// (window sockets and message queues alike) is addressed through this.
class UnixAddress {
public:
    explicit UnixAddress(const std::filesystem::path& path);

    // False when not even the short form fits (or the folder cannot be
    // opened): the socket cannot be reached.
    bool valid() const { return valid_; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t size() const { return sizeof(address_); }

private:
    bool fits(const std::string& text) const;
    void set(const std::string& text);

    sockaddr_un address_{};
    UniqueFd folder_;
    bool valid_{false};
};

}  // namespace platform
