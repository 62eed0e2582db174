#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "framework/platform/ipc/UniqueFd.h"
#include "framework/platform/ipc/WindowRequest.h"

namespace platform {

// The socket of one top-level window, through which other processes send it
// requests (WM_COPYDATA, WM_CLOSE, bring to front). A background thread
// accepts connections and drops peers of another user (the kernel's record
// of the peer, not anything the peer says). It reads the connections side by
// side, each one request of at most kMaxWindowRequestBytes within its own
// read timeout, so a silent peer delays no other; like a window's message
// queue handles one sent message at a time, it hands complete requests to
// the handler one at a time and answers with the handler's result.
// Malformed, oversized or slow requests close the connection without an
// answer and reach no handler.
//
// The handler runs on the server thread. The window layer makes it a
// synchronous send into its GUI thread; it must come back (a handler that
// never returns stalls this window's socket and its destruction).
class WindowServer {
public:
    using Handler = std::function<int64_t(const WindowRequest&)>;

    struct Options {
        // How long a peer may take to deliver its request, and the answer to
        // leave; a silent peer holds its own connection this long at most.
        std::chrono::milliseconds io_timeout{2000};
    };

    // A socket "w-<pid>-<n>.sock" (0600) in the current device's run folder;
    // nothing when it cannot be made.
    static std::unique_ptr<WindowServer> start(Handler handler);
    static std::unique_ptr<WindowServer> start(Handler handler, Options options);
    // Stops accepting, waits for a request in progress and removes the socket.
    ~WindowServer();
    WindowServer(const WindowServer&) = delete;
    WindowServer& operator=(const WindowServer&) = delete;

    const std::filesystem::path& socket_path() const { return socket_path_; }
    // Connections dropped because the peer was another user; counted so that
    // the check can be observed.
    unsigned foreign_peers() const { return foreign_peers_.load(); }

private:
    WindowServer(Handler handler, Options options, std::filesystem::path path, UniqueFd listener,
                 UniqueFd stop_read, UniqueFd stop_write);
    struct Connection;
    void run();
    void accept_pending(std::vector<Connection>& connections);
    void read_some(Connection& connection);

    Handler handler_;
    Options options_;
    std::filesystem::path socket_path_;
    UniqueFd listener_;
    UniqueFd stop_read_;
    UniqueFd stop_write_;
    std::atomic<unsigned> foreign_peers_{0};
    pid_t owner_{0};
    std::thread thread_;
};

}  // namespace platform
