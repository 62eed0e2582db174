#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/foundation/mapi/MapiMessage.h"
#include "framework/foundation/mapi/MapiTable.h"
#include "framework/foundation/mapi/MapiTypes.h"

namespace platform {
class MessageDatabase;
struct StoredMessage;
}  // namespace platform

namespace foundation {

// One message of a batched read: what get_props and the recipient table
// give, or kNotFound when the folder does not hold it.
struct MessageProps {
    HResult result = mapi::kNotFound;
    PropArray props;
    std::vector<PropRow> recipients;
};

// A folder of a store: its messages in the order they came into it.
class MapiFolder {
public:
    MapiFolder(platform::MessageDatabase& database, int64_t row);

    // Entry id, display name and content count.
    HResult get_props(const std::vector<uint32_t>& tags, PropArray*& out);
    // One row per message, its entry id the only column, in folder order.
    HResult get_contents_table(uint32_t flags, std::unique_ptr<MapiTable>& out);
    // Reads many of the folder's messages at once (a first start reads every
    // message of the phone): per id, in order, the values of `tags` as the
    // message's get_props gives them and its recipient rows.
    HResult read_messages(const std::vector<EntryId>& ids, const std::vector<uint32_t>& tags,
                          std::vector<MessageProps>& out);
    // The same read without property values: per id, in order, the message
    // as the database holds it, or nothing when the folder does not hold it
    // (or the id names no message).
    HResult read_stored(const std::vector<EntryId>& ids,
                        std::vector<std::optional<platform::StoredMessage>>& out);
    // The entry ids of the folder's unread messages from others, in no
    // particular order.
    HResult unread_ids(std::vector<EntryId>& out);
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

}  // namespace foundation
