/*
 * Ties one store folder to a message-queue subscription and gives access to the current PIM store.
 * logon_and_subscribe replaces any earlier subscription, and the destructor releases the one that
 * remains. read_all scans every item of the folder for the requested property ids.
 */
#include "framework/foundation/pim/PimSession.h"

#include "framework/platform/device/Device.h"
#include "framework/platform/pim/PimWatcher.h"
#include "framework/platform/window_messages/MessageQueue.h"

namespace foundation {

using platform::PimStore;
using platform::PimValue;
using platform::WindowHandle;

PimSession::PimSession(uint32_t folder) : folder_(folder) {}

PimSession::~PimSession() {
    if (subscription_ != 0) {
        platform::PimWatcher::unsubscribe(subscription_);
    }
}

bool PimSession::logon_and_subscribe(WindowHandle window) {
    // Dropping the earlier subscription first means a failed call leaves the session unsubscribed,
    // with no window.
    if (subscription_ != 0) {
        platform::PimWatcher::unsubscribe(subscription_);
        subscription_ = 0;
        window_ = WindowHandle::none;
    }
    platform::MessageQueue* queue = platform::MessageQueue::instance();
    if (!queue) {
        return false;
    }
    subscription_ = platform::PimWatcher::subscribe(*queue, window, folder_);
    if (subscription_ == 0) {
        return false;
    }
    window_ = window;
    return true;
}

PimStore* PimSession::store() const {
    return PimStore::current();
}

// When no store is open, returns the path where the store file is expected under the device root;
// otherwise returns no path.
std::optional<std::filesystem::path> PimSession::unreadable_file() {
    if (PimStore::current()) {
        return std::nullopt;
    }
    return PimStore::file_in(platform::Device::current().root());
}

bool PimSession::read_all(
    std::span<const uint32_t> ids, const std::function<void(size_t count)>& on_count,
    const std::function<void(size_t index, const std::vector<PimValue>&)>& on_item) const {
    PimStore* pim = store();
    return pim && pim->scan(folder_, ids, on_count, [&](size_t index, const auto& values) {
        on_item(index, values);
        // Returning true lets the scan go on through every item. Without a store the result is
        // false and neither callback runs.
        return true;
    });
}

}  // namespace foundation
