#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// A window of the process's message queue: a small number, never reused
// while the process runs. none (0) is no window; messages posted to none are
// messages for the thread itself (WM_QUIT and the like).
enum class WindowHandle : uint32_t { none = 0 };

// One message as get and peek return it.
struct Message {
    WindowHandle window{WindowHandle::none};
    uint32_t message{0};
    uintptr_t wparam{0};
    intptr_t lparam{0};
    // Tick count (tick_count) when it was posted; for a timer or paint
    // message, when it was made; for WM_QUIT, when it was taken.
    uint32_t time{0};
};

// The window procedure: handles one message for one window and returns its
// result. Messages it does not handle go to default_window_proc.
using WindowProc = std::function<intptr_t(WindowHandle window, uint32_t message, uintptr_t wparam,
                                          intptr_t lparam)>;

// The data of WM_COPYDATA, pointed to by its lParam (its wParam is 0 here).
struct CopyData {
    uintptr_t tag{0};
    uint32_t byte_count{0};
    const void* bytes{nullptr};
};

// Pointer messages carry x in the low and y in the high 16 bits of lParam,
// each signed, so positions left of or above the window survive the trip.
constexpr intptr_t make_point_lparam(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                                 static_cast<uint32_t>(x & 0xFFFF));
}
constexpr int lparam_x(intptr_t lparam) {
    return static_cast<int16_t>(static_cast<uint16_t>(lparam & 0xFFFF));
}
constexpr int lparam_y(intptr_t lparam) {
    return static_cast<int16_t>(static_cast<uint16_t>((lparam >> 16) & 0xFFFF));
}
constexpr uint32_t low_word(uintptr_t value) {
    return value & 0xFFFF;
}
constexpr uint32_t high_word(uintptr_t value) {
    return (value >> 16) & 0xFFFF;
}

}  // namespace platform
