#include "framework/platform/ipc/WindowServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "framework/platform/ipc/RunFolder.h"
#include "framework/platform/ipc/SocketIo.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr int kBacklog = 16;
// Connections read side by side; more wait in the backlog.
constexpr size_t kMaxConnections = 32;

std::atomic<unsigned> g_next_socket{1};

// Reads into buffer[done..size) what has arrived; true when the buffer is
// full. A connection that is closed or broken loses its descriptor.
bool receive_some(UniqueFd& fd, uint8_t* buffer, size_t size, size_t& done) {
    const ssize_t got = recv(fd.get(), buffer + done, size - done, 0);
    if (got <= 0) {
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            fd = UniqueFd();
        }
        return false;
    }
    done += static_cast<size_t>(got);
    return done == size;
}

}  // namespace

std::unique_ptr<WindowServer> WindowServer::start(Handler handler) {
    return start(std::move(handler), Options{});
}

std::unique_ptr<WindowServer> WindowServer::start(Handler handler, Options options) {
    const auto folder = run_folder();
    if (!folder) {
        return nullptr;
    }
    // The name carries the pid, so any file already there was left by an
    // ended process with the same pid and may be replaced.
    const fs::path path = *folder / ("w-" + std::to_string(getpid()) + "-" +
                                     std::to_string(g_next_socket++) + ".sock");
    UniqueFd listener = listen_unix(path, kBacklog);
    int pipe_fds[2];
    if (!listener || pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (listener) {
            unlink(path.c_str());
        }
        return nullptr;
    }
    return std::unique_ptr<WindowServer>(
        new WindowServer(std::move(handler), options, path, std::move(listener),
                         UniqueFd(pipe_fds[0]), UniqueFd(pipe_fds[1])));
}

WindowServer::WindowServer(Handler handler, Options options, fs::path path, UniqueFd listener,
                           UniqueFd stop_read, UniqueFd stop_write)
    : handler_(std::move(handler)),
      options_(options),
      socket_path_(std::move(path)),
      listener_(std::move(listener)),
      stop_read_(std::move(stop_read)),
      stop_write_(std::move(stop_write)),
      owner_(getpid()) {
    thread_ = std::thread([this] { run(); });
}

WindowServer::~WindowServer() {
    const char stop = 1;
    while (write(stop_write_.get(), &stop, 1) < 0 && errno == EINTR) {
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    if (getpid() == owner_) {
        unlink(socket_path_.c_str());
    }
}

// One connection being read: what has come of its frame so far, and the
// time it must be whole by.
struct WindowServer::Connection {
    UniqueFd fd;
    Deadline deadline;
    std::array<uint8_t, kWindowFrameHeaderBytes> header{};
    size_t header_read{0};
    std::vector<uint8_t> body;
    size_t body_read{0};
};

// Connections are read side by side, each against its own deadline, so a
// peer that connects and says nothing holds up only itself; complete
// requests are handled one at a time, in the order they completed.
void WindowServer::run() {
    std::vector<Connection> connections;
    std::vector<pollfd> watched;
    while (true) {
        watched.clear();
        watched.push_back({stop_read_.get(), POLLIN, 0});
        // At the limit, further peers wait in the backlog until one is done.
        const bool accepting = connections.size() < kMaxConnections;
        watched.push_back({accepting ? listener_.get() : -1, POLLIN, 0});
        Deadline next = Deadline::max();
        for (const Connection& connection : connections) {
            watched.push_back({connection.fd.get(), POLLIN, 0});
            next = std::min(next, connection.deadline);
        }
        const int wait = connections.empty() ? -1 : milliseconds_left(next);
        if (poll(watched.data(), watched.size(), wait) < 0 && errno != EINTR) {
            return;
        }
        if (watched[0].revents != 0) {
            return;
        }
        for (size_t i = 0; i < connections.size(); ++i) {
            if (watched[i + 2].revents != 0) {
                read_some(connections[i]);
            }
        }
        const auto now = std::chrono::steady_clock::now();
        std::erase_if(connections, [&](const Connection& c) { return !c.fd || c.deadline <= now; });
        if (watched[1].revents & POLLIN) {
            accept_pending(connections);
        }
    }
}

void WindowServer::accept_pending(std::vector<Connection>& connections) {
    while (connections.size() < kMaxConnections) {
        UniqueFd fd(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!fd) {
            return;
        }
        uid_t uid = 0;
        if (!peer_uid(fd.get(), uid) || uid != geteuid()) {
            ++foreign_peers_;
            continue;
        }
        Connection connection;
        connection.fd = std::move(fd);
        connection.deadline = deadline_after(options_.io_timeout);
        connections.push_back(std::move(connection));
    }
}

// Reads what has arrived; a whole request is handled and answered, and the
// connection closed (its descriptor reset) when it is done or broken.
void WindowServer::read_some(Connection& connection) {
    if (connection.header_read < connection.header.size()) {
        if (!receive_some(connection.fd, connection.header.data(), connection.header.size(),
                          connection.header_read)) {
            return;
        }
        // The size is checked before anything is allocated for the body.
        const uint32_t size = window_frame_body_size(connection.header);
        if (size == 0 || size > kMaxWindowRequestBytes) {
            connection.fd = UniqueFd();
            return;
        }
        connection.body.resize(size);
    }
    if (connection.body_read < connection.body.size() &&
        !receive_some(connection.fd, connection.body.data(), connection.body.size(),
                      connection.body_read)) {
        return;
    }
    const int fd = connection.fd.get();
    WindowRequest request;
    if (decode_window_request(connection.body, request)) {
        const int64_t result = handler_(request);
        std::array<uint8_t, kWindowReplyBytes> reply;
        encode_window_reply(result, reply);
        send_exact(fd, reply.data(), reply.size(), deadline_after(options_.io_timeout));
    }
    connection.fd = UniqueFd();
}

}  // namespace platform
