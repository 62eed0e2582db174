#include "framework/platform/ipc/WindowClient.h"

#include <unistd.h>

#include <array>

#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/SocketIo.h"

namespace platform {

bool send_window_request(const WindowEntry& window, const WindowRequest& request,
                         std::chrono::milliseconds timeout, int64_t& result) {
    const std::vector<uint8_t> frame = encode_window_request(request);
    if (frame.empty()) {
        return false;
    }
    const Deadline deadline = deadline_after(timeout);
    const UniqueFd connection = connect_unix(window.socket_path, deadline);
    // Our run folder is private, but a command line is only ever handed to a
    // window of our own user, whatever the folder's mode.
    uid_t uid = 0;
    if (!connection || !peer_uid(connection.get(), uid) || uid != geteuid()) {
        return false;
    }
    std::array<uint8_t, kWindowReplyBytes> reply;
    if (!send_exact(connection.get(), frame.data(), frame.size(), deadline) ||
        !receive_exact(connection.get(), reply.data(), reply.size(), deadline)) {
        return false;
    }
    result = decode_window_reply(reply);
    return true;
}

bool send_copydata(const WindowEntry& window, uint64_t data_id, std::span<const uint8_t> bytes,
                   std::chrono::milliseconds timeout, int64_t& result) {
    const WindowRequest request{WindowRequestKind::CopyData, data_id, {bytes.begin(), bytes.end()}};
    return send_window_request(window, request, timeout, result);
}

bool send_copydata(const WindowEntry& window, uint64_t data_id, std::span<const uint8_t> bytes,
                   std::chrono::milliseconds timeout) {
    int64_t ignored = 0;
    return send_copydata(window, data_id, bytes, timeout, ignored);
}

bool send_close(const WindowEntry& window, std::chrono::milliseconds timeout) {
    int64_t ignored = 0;
    return send_window_request(window, {WindowRequestKind::Close, 0, {}}, timeout, ignored);
}

bool send_setting_change(const WindowEntry& window, uint64_t wparam,
                         std::chrono::milliseconds timeout) {
    int64_t ignored = 0;
    return send_window_request(window, {WindowRequestKind::SettingChange, wparam, {}}, timeout,
                               ignored);
}

bool bring_to_front(const WindowEntry& window, std::chrono::milliseconds timeout) {
    int64_t ignored = 0;
    // Recorded here rather than by the window, so that the answer to "who is
    // in front" changes before this call returns.
    set_foreground(window);
    return send_window_request(window, {WindowRequestKind::BringToFront, 0, {}}, timeout, ignored);
}

}  // namespace platform
