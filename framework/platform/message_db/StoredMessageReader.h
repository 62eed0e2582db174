#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "framework/platform/message_db/MessageDatabase.h"
#include "framework/platform/sqlite/SqliteConnection.h"

namespace platform {

// Many messages with their recipients by id, in few statements (a first
// start reads every message of the phone). It walks the folder from the
// first id asked for while the walk finds ids asked for (a first start reads
// each folder's new messages in the order the folder lists them), then looks
// up what the walk did not find a batch at a time.
class StoredMessageReader {
public:
    StoredMessageReader(SqliteConnection& connection, std::span<const int64_t> ids);

    // Inside a read transaction; false when a statement failed.
    bool read();
    // Per id, in order, the message, or nothing when there is none.
    std::vector<std::optional<StoredMessage>> take() { return std::move(found_); }

private:
    // Ids with their places among the ids asked for, sorted by id.
    using Places = std::vector<std::pair<int64_t, size_t>>;
    using PlaceRange = std::pair<Places::const_iterator, Places::const_iterator>;
    static PlaceRange places_in(const Places& places, int64_t id);

    bool walk();
    bool walk_folder(int64_t folder, int64_t position);
    void copy_repeated();
    void collect_missing();
    bool read_batch(size_t start);
    bool read_batch_rows(StatementUse& rows, StatementUse& recipients);

    SqliteConnection& connection_;
    std::span<const int64_t> ids_;
    std::vector<std::optional<StoredMessage>> found_;
    // Every id asked for, so that rows (which come in folder or id order,
    // not the order asked) find their places.
    Places all_;
    // The places of the batch being read.
    Places wanted_;
    // The ids the walk did not find, each once, in id order.
    std::vector<int64_t> missing_;
};

}  // namespace platform
