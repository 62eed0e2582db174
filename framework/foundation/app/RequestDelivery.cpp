#include "framework/foundation/app/RequestDelivery.h"

#include <memory>
#include <utility>
#include <vector>

#include "framework/platform/window_messages/Message.h"
#include "framework/platform/window_messages/MessageNumbers.h"

namespace foundation {

using namespace platform;

namespace {

constexpr uint32_t kHandOverWaitMs = 4000;

}  // namespace

// Runs on the server's thread: the request becomes a message sent to the GUI
// thread, which answers within a bounded time.
int64_t deliver_window_request(MessageQueue& queue, WindowHandle window,
                               const WindowRequest& request) {
    intptr_t result = 0;
    switch (request.kind) {
        case WindowRequestKind::CopyData: {
            // A send that times out is still handled later, when this frame
            // is gone: the queue holds the record and its bytes until then.
            struct HandOver {
                std::vector<uint8_t> bytes;
                CopyData record;
            };
            auto hand_over = std::make_shared<HandOver>();
            hand_over->bytes = request.bytes;
            hand_over->record =
                CopyData{static_cast<uintptr_t>(request.data_id),
                         static_cast<uint32_t>(hand_over->bytes.size()), hand_over->bytes.data()};
            const intptr_t record = reinterpret_cast<intptr_t>(&hand_over->record);
            queue.send_timeout(window, WM_COPYDATA, 0, record, kHandOverWaitMs, result,
                               std::move(hand_over));
            return result;
        }
        case WindowRequestKind::Close:
            queue.post(window, WM_CLOSE);
            return 1;
        case WindowRequestKind::BringToFront:
            queue.post(window, WM_BRING_TO_FRONT);
            return 1;
        case WindowRequestKind::SettingChange:
            queue.post(window, WM_SETTINGCHANGE, static_cast<uintptr_t>(request.data_id));
            return 1;
    }
    return 0;
}

}  // namespace foundation
