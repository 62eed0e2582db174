#pragma once

#include <cstdint>

#include "framework/platform/window_messages/Message.h"

namespace foundation {

// A store whose changes arrive as messages on the main window: the window
// subscribes it once it exists and then offers it every message it handles.
class ChangeNotifier {
public:
    virtual ~ChangeNotifier() = default;
    // Asks the store to post its change messages to window; false when it
    // cannot.
    virtual bool logon_and_subscribe(platform::WindowHandle window) = 0;
    // Looks at one message of the window; the result is not used.
    virtual intptr_t on_window_message(uint32_t message, uintptr_t wparam, intptr_t lparam) = 0;
};

}  // namespace foundation
