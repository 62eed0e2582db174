#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "framework/platform/pim/PimStore.h"
#include "framework/platform/window_messages/Message.h"

namespace foundation {

// A program's connection to one folder of the device's personal-information
// store: reads through the store of the current device, and once a window
// exists, the store's change messages for this folder posted to it.
class PimSession {
public:
    // Logs on without a window: reads work, no messages come yet.
    explicit PimSession(uint32_t folder);
    // Ends the subscription; must go before the window's message queue.
    ~PimSession();
    PimSession(const PimSession&) = delete;
    PimSession& operator=(const PimSession&) = delete;

    // From now on the folder's changes arrive on window as messages
    // 0x8100-0x8102 (wParam the oid, lParam the folder). False, with no
    // subscription, when there is no store or no message queue.
    bool logon_and_subscribe(platform::WindowHandle window);

    // The device's store; null when it has none (every read then fails).
    platform::PimStore* store() const;
    // The device's store file when it cannot be opened (damaged or
    // unreadable); nothing when it opens. Programs then run without
    // contacts and appointments, and leave the file as it is.
    static std::optional<std::filesystem::path> unreadable_file();
    uint32_t folder() const { return folder_; }
    // The subscribed window; none until logon_and_subscribe succeeded.
    platform::WindowHandle window() const { return window_; }

    // Reads every item of the folder in its stable order, each with one
    // batched read of ids: on_count first with the number of items, then
    // on_item for each. False when the folder cannot be read (on_count is
    // then not called).
    bool read_all(std::span<const uint32_t> ids, const std::function<void(size_t count)>& on_count,
                  const std::function<void(size_t index, const std::vector<platform::PimValue>&)>&
                      on_item) const;

private:
    uint32_t folder_;
    platform::WindowHandle window_{platform::WindowHandle::none};
    uint64_t subscription_{0};
};

}  // namespace foundation
