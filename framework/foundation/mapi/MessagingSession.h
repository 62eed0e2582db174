#pragma once

#include <memory>

#include "framework/foundation/mapi/MapiStore.h"
#include "framework/foundation/mapi/MapiTable.h"
#include "framework/foundation/mapi/MapiTypes.h"

namespace platform {
class MessageDatabase;
}

namespace foundation {

// A logon to the device's messages.
class MessagingSession {
public:
    explicit MessagingSession(platform::MessageDatabase& database);

    // One row per store in the order they were made: entry id, display name.
    HResult get_msg_stores_table(uint32_t flags, std::unique_ptr<MapiTable>& out);
    HResult open_msg_store(const EntryId& id, std::unique_ptr<MapiStore>& out);
    HResult logoff();

private:
    platform::MessageDatabase& database_;
    bool logged_on_ = true;
};

// Starts the messaging subsystem for this thread: it opens the device's
// message database. Every success is matched by one mapi_uninitialize.
HResult mapi_initialize();
void mapi_uninitialize();
// Logs on with no profile; fails before mapi_initialize.
HResult mapi_logon(std::unique_ptr<MessagingSession>& out);

}  // namespace foundation
