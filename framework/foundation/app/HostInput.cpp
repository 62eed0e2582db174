#include "framework/foundation/app/HostInput.h"

#include <utility>

#include "framework/platform/window_messages/Message.h"
#include "framework/platform/window_messages/MessageNumbers.h"

namespace foundation {

using namespace platform;

HostInput::HostInput(MessageQueue& queue, const WindowHandle& window, NativeEditHost& edit,
                     std::function<Point()> origin, std::function<void()> exposed)
    : queue_(queue),
      window_(window),
      edit_(edit),
      origin_(std::move(origin)),
      exposed_(std::move(exposed)) {}

// The host reports screen positions; the main window starts at the usable
// area's origin.
Point HostInput::to_window(int x, int y) const {
    const Point origin = origin_();
    return {x - origin.x, y - origin.y};
}

void HostInput::post(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    queue_.post(window_, message, wparam, lparam);
}

void HostInput::on_pointer_move(int x, int y) {
    ++events_;
    const Point at = to_window(x, y);
    if (!edit_.on_pointer_move(at)) {
        post(WM_MOUSEMOVE, 0, make_point_lparam(at.x, at.y));
    }
}

void HostInput::on_pointer_down(int x, int y) {
    ++events_;
    const Point at = to_window(x, y);
    if (!edit_.on_pointer_down(at)) {
        post(WM_LBUTTONDOWN, 1, make_point_lparam(at.x, at.y));
    }
}

void HostInput::on_pointer_up(int x, int y) {
    ++events_;
    const Point at = to_window(x, y);
    if (!edit_.on_pointer_up(at)) {
        post(WM_LBUTTONUP, 0, make_point_lparam(at.x, at.y));
    }
}

// Another window took the pointer: capture ends without a release position.
void HostInput::on_pointer_lost() {
    ++events_;
    post(WM_CAPTURECHANGED);
}

void HostInput::on_key(int virtual_key, bool down, bool repeat) {
    ++events_;
    // Keys the edit takes while it has the focus; the rest go to the program.
    if (edit_.on_key(virtual_key, down)) {
        return;
    }
    if (virtual_key == kVkF1 || virtual_key == kVkF2) {
        // The soft keys are taken over from the menu bar: they come as hot keys.
        const intptr_t lparam = (static_cast<intptr_t>(virtual_key) << 16) |
                                (down ? 0 : static_cast<intptr_t>(kHotKeyUpBit));
        post(WM_HOTKEY, 0, lparam);
        return;
    }
    const intptr_t lparam = (down && repeat) || !down ? kKeyRepeatBit : 0;
    post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<uintptr_t>(virtual_key), lparam);
}

void HostInput::on_char(char16_t unit) {
    ++events_;
    // Typing goes where the keys go: the edit types what it takes while it
    // has the focus and tells the program through its change notification.
    if (!edit_.on_char(unit)) {
        post(WM_CHAR, unit, 1);
    }
}

void HostInput::on_activate(bool active) {
    ++events_;
    post(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE);
}

void HostInput::on_expose() {
    ++events_;
    exposed_();
}

void HostInput::on_close() {
    ++events_;
    post(WM_CLOSE);
}

}  // namespace foundation
