#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/mapi/MapiFolder.h"
#include "framework/foundation/mapi/MapiMessage.h"
#include "framework/foundation/mapi/MapiTypes.h"

namespace platform {
class MessageDatabase;
}

namespace foundation {

// An open message store.
class MapiStore {
public:
    MapiStore(platform::MessageDatabase& database, int64_t row);

    // Entry id, display name and the entry ids of the root (subtree), Inbox,
    // Sent Items, Drafts and Outbox folders.
    HResult get_props(const std::vector<uint32_t>& tags, PropArray*& out);
    // Opens a folder or a message of this store by its entry id.
    HResult open_entry(const EntryId& id, std::unique_ptr<MapiFolder>& out);
    HResult open_entry(const EntryId& id, std::unique_ptr<MapiMessage>& out);
    // Between the two (they nest), the reads of the store's objects share
    // read transactions and see the store as it was at the run's start or
    // its last write through this process's database. End a run before
    // waiting on anything, or other writers' changes stay unseen.
    void begin_reads();
    void end_reads();

private:
    std::optional<PropValue> property(uint32_t tag);

    platform::MessageDatabase& database_;
    int64_t row_;
};

}  // namespace foundation
