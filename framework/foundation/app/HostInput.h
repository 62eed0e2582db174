#pragma once

#include <cstdint>
#include <functional>

#include "framework/foundation/app/NativeEditHost.h"
#include "framework/foundation/core/Point.h"
#include "framework/platform/display/HostEvents.h"
#include "framework/platform/window_messages/MessageQueue.h"

namespace foundation {

// The host window's input in the main window's terms: positions move from
// the screen to the window's usable area, keys and typing go first to the
// text entry while it has the focus, and everything else is posted to the
// main window as the window messages the phone sends. It counts what it
// handled, so that the loop can tell whether the host had anything to say.
class HostInput : public platform::HostEventSink {
public:
    // window is read at each event: the main window is made after this.
    // origin gives the usable area's top left on the screen; exposed is
    // called when the host lost the window's pixels.
    HostInput(platform::MessageQueue& queue, const platform::WindowHandle& window,
              NativeEditHost& edit, std::function<Point()> origin, std::function<void()> exposed);

    void on_pointer_move(int x, int y) override;
    void on_pointer_down(int x, int y) override;
    void on_pointer_up(int x, int y) override;
    void on_pointer_lost() override;
    void on_key(int virtual_key, bool down, bool repeat) override;
    void on_char(char16_t unit) override;
    void on_activate(bool active) override;
    void on_expose() override;
    void on_close() override;

    // How many events came since the start.
    uint64_t events() const { return events_; }

private:
    Point to_window(int x, int y) const;
    void post(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);

    platform::MessageQueue& queue_;
    const platform::WindowHandle& window_;
    NativeEditHost& edit_;
    std::function<Point()> origin_;
    std::function<void()> exposed_;
    uint64_t events_{0};
};

}  // namespace foundation
