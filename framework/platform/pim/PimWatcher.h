#pragma once

#include <cstdint>

#include "framework/platform/window_messages/Message.h"

namespace platform {

class MessageQueue;

// The messages a subscribed window receives, wParam the item's oid and
// lParam its folder. The store of this system makes every change locally;
// the numbers of changes made by synchronisation follow them.
constexpr uint32_t kPimItemCreated = 0x8100;
constexpr uint32_t kPimItemDeleted = 0x8101;
constexpr uint32_t kPimItemChanged = 0x8102;
constexpr uint32_t kPimItemCreatedRemote = 0x8105;
constexpr uint32_t kPimItemDeletedRemote = 0x8106;
constexpr uint32_t kPimItemChangedRemote = 0x8107;

// Turns the change log of the current device's pim.db into messages on the
// windows subscribed to a folder, whichever process wrote. One thread a
// process follows the log while any subscription exists: it sleeps until the
// device folder's pim.db files are written (inotify), or polls a few times a
// second where that is not available, and posts each new change to the
// windows subscribed to its folder.
class PimWatcher {
public:
    // From now on (nothing logged before replays), the changes of folder go
    // to window on queue. A token for unsubscribe; 0 when the device has no
    // store.
    static uint64_t subscribe(MessageQueue& queue, WindowHandle window, uint32_t folder);
    // Ends a subscription; when it was the last one the thread has stopped on
    // return. Nothing is posted to the queue afterwards, so a subscription
    // must end before its queue is destroyed.
    static void unsubscribe(uint64_t token);
    // Whether the watching thread runs (tests).
    static bool running();
    // How long the thread sleeps at most between two looks at the log: -1
    // while it is told of every write, the poll period where it cannot be;
    // 0 before the thread has begun (tests).
    static int wait_limit_ms();
    // Threads started from now on go without inotify, as on a file system
    // that cannot be watched (tests).
    static void refuse_inotify(bool refused);
};

}  // namespace platform
