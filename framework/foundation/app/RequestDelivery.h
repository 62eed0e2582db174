#pragma once

#include <cstdint>

#include "framework/platform/ipc/WindowRequest.h"
#include "framework/platform/window_messages/MessageQueue.h"

namespace foundation {

// A request another program sent to a window, delivered to it as the window
// message it stands for. Runs on the window server's thread: data handed
// over is sent and waited for within a bounded time (its answer is the
// result; a late one is still handled, when nobody waits for it any more);
// the rest is posted and answered 1.
int64_t deliver_window_request(platform::MessageQueue& queue, platform::WindowHandle window,
                               const platform::WindowRequest& request);

}  // namespace foundation
