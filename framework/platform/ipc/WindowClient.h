#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "framework/platform/ipc/WindowEntry.h"
#include "framework/platform/ipc/WindowRequest.h"

// Requests to another process's top-level window through its socket (see
// WindowServer). Every step is bounded: connecting (also into a full
// backlog), sending and waiting for the answer together take at most the
// timeout, so a window that hangs cannot hang the sender. The window must
// belong to the same user (checked on the connection). False when the
// request does not fit (kMaxWindowRequestBytes), the window cannot be reached
// or does not answer in time; result is left untouched then.
namespace platform {

constexpr std::chrono::milliseconds kDefaultWindowTimeout{5000};

bool send_window_request(const WindowEntry& window, const WindowRequest& request,
                         std::chrono::milliseconds timeout, int64_t& result);

// WM_COPYDATA: dwData and the bytes; result is what the window returned.
bool send_copydata(const WindowEntry& window, uint64_t data_id, std::span<const uint8_t> bytes,
                   std::chrono::milliseconds timeout, int64_t& result);
bool send_copydata(const WindowEntry& window, uint64_t data_id, std::span<const uint8_t> bytes,
                   std::chrono::milliseconds timeout = kDefaultWindowTimeout);
// WM_CLOSE: the window decides whether it closes.
bool send_close(const WindowEntry& window,
                std::chrono::milliseconds timeout = kDefaultWindowTimeout);
// WM_SETTINGCHANGE with that wParam, posted to the window.
bool send_setting_change(const WindowEntry& window, uint64_t wparam,
                         std::chrono::milliseconds timeout = kDefaultWindowTimeout);
// Asks the window to show itself and come to the front; the device's record
// of the window in front names it from now on (Foreground.h).
bool bring_to_front(const WindowEntry& window,
                    std::chrono::milliseconds timeout = kDefaultWindowTimeout);

}  // namespace platform
