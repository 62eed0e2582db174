#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/messaging/MapiMessage.h"
#include "framework/foundation/messaging/MapiTable.h"
#include "framework/foundation/messaging/MapiTypes.h"

namespace platform {
class MessageDatabase;
}

// A folder of a store: its messages in the order they came into it.
class MapiFolder {
public:
    MapiFolder(platform::MessageDatabase& database, int64_t row);

    // Entry id, display name and content count.
    HResult get_props(const std::vector<uint32_t>& tags, PropArray*& out);
    // One row per message, its entry id the only column, in folder order.
    HResult get_contents_table(uint32_t flags, std::unique_ptr<MapiTable>& out);
    // A new message at the end of the folder, read and not yet sent.
    HResult create_message(std::unique_ptr<MapiMessage>& out);
    // Deletes messages of this folder; an id that names none of them fails
    // the call (those before it are deleted).
    HResult delete_messages(const std::vector<EntryId>& ids, uint32_t flags);
    // Sets (or with mapi::kClearReadFlag clears) the read flag of messages
    // of this folder in one write; `done` tells per id whether the folder
    // holds it and its flag is as asked. mapi::kPartialCompletion when an id
    // names none of the folder's messages; on failure no flag changes.
    HResult set_read_flags(const std::vector<EntryId>& ids, uint32_t flags,
                           std::vector<bool>& done);

private:
    platform::MessageDatabase& database_;
    int64_t row_;
};
