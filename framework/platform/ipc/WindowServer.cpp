#include "framework/platform/ipc/WindowServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "framework/platform/ipc/RunFolder.h"
#include "framework/platform/ipc/SocketIo.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Requests wait in the backlog while the one before is handled.
constexpr int kBacklog = 16;

std::atomic<unsigned> g_next_socket{1};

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

void WindowServer::run() {
    while (true) {
        std::array<pollfd, 2> watched{
            {{listener_.get(), POLLIN, 0}, {stop_read_.get(), POLLIN, 0}}};
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watched[1].revents != 0) {
            return;
        }
        if (watched[0].revents & POLLIN) {
            UniqueFd connection(
                accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (connection) {
                serve(connection.get());
            }
        }
    }
}

void WindowServer::serve(int connection) {
    uid_t uid = 0;
    if (!peer_uid(connection, uid) || uid != geteuid()) {
        ++foreign_peers_;
        return;
    }
    WindowRequest request;
    if (!read_request(connection, request)) {
        return;
    }
    const int64_t result = handler_(request);
    std::array<uint8_t, kWindowReplyBytes> reply;
    encode_window_reply(result, reply);
    send_exact(connection, reply.data(), reply.size(), deadline_after(options_.io_timeout));
}

bool WindowServer::read_request(int connection, WindowRequest& request) {
    const Deadline deadline = deadline_after(options_.io_timeout);
    std::array<uint8_t, kWindowFrameHeaderBytes> header;
    if (!receive_exact(connection, header.data(), header.size(), deadline)) {
        return false;
    }
    // The size is checked before anything is allocated for the body.
    const uint32_t size = window_frame_body_size(header);
    if (size == 0 || size > kMaxWindowRequestBytes) {
        return false;
    }
    std::vector<uint8_t> body(size);
    return receive_exact(connection, body.data(), body.size(), deadline) &&
           decode_window_request(body, request);
}

}  // namespace platform
