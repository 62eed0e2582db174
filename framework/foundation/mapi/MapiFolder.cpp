/*
 * Presents one folder row of the message database as a messaging folder: property lookups, a
 * contents table fed window by window, batched reads, creation, deletion and read-flag updates.
 * Only the folder's row id is kept, and every method goes to the database each time. Entry ids
 * become row ids through entry_id_row with kind Message, and an id of another kind or shape counts
 * as naming no message. Reads and writes also check that a message belongs to this folder, so an
 * id from another folder is treated as absent.
 */
#include "framework/foundation/mapi/MapiFolder.h"

#include <algorithm>

#include "framework/foundation/mapi/EntryIds.h"
#include "framework/platform/message_db/MessageDatabase.h"

namespace foundation {

namespace {

// The folder's message ids, read in windows; a window that follows the
// previous one continues from its last row.
class ContentsSource : public MapiTable::Source {
public:
    ContentsSource(platform::MessageDatabase& database, int64_t folder)
        : database_(database), folder_(folder) {}

    // Passes the database's count on, or nothing when the database gives none.
    std::optional<uint32_t> row_count() override {
        const auto count = database_.message_count(folder_);
        return count ? std::optional<uint32_t>(static_cast<uint32_t>(*count)) : std::nullopt;
    }
    bool rows(uint32_t first, uint32_t count, RowSet& out) override {
        // ids_ is kept as a member so that each window can reuse its storage.
        if (!database_.message_ids(folder_, first, count, ids_)) {
            return false;
        }
        out.reserve(ids_.size(), ids_.size());
        for (const int64_t id : ids_) {
            out.begin_row();
            out.add_value(
                PropValue::of_binary(mapi::kEntryId, make_entry_id(EntryKind::Message, id)));
        }
        return true;
    }

private:
    platform::MessageDatabase& database_;
    int64_t folder_;
    std::vector<int64_t> ids_;
};

}  // namespace

MapiFolder::MapiFolder(platform::MessageDatabase& database, int64_t row)
    : database_(database), row_(row) {}

HResult MapiFolder::get_props(const std::vector<uint32_t>& tags, PropArray*& out) {
    out = nullptr;
    // Fails as a whole with kNotFound when the folder row is gone, before any tag is looked at.
    const auto folder = database_.folder(row_);
    if (!folder) {
        return mapi::kNotFound;
    }
    // Gives nothing for any tag other than entry id, display name and content count, and also for
    // the count when the database cannot provide it; gather_props decides how a missing value is
    // reported.
    const auto lookup = [&](uint32_t tag) -> std::optional<PropValue> {
        if (tag == mapi::kEntryId) {
            return PropValue::of_binary(tag, make_entry_id(EntryKind::Folder, row_));
        }
        if (tag == mapi::kDisplayName) {
            return PropValue::of_text(tag, folder->name);
        }
        const auto count =
            tag == mapi::kContentCount ? database_.message_count(row_) : std::nullopt;
        return count ? std::optional<PropValue>(
                           PropValue::of_long(tag, static_cast<uint32_t>(*count)))
                     : std::nullopt;
    };
    return gather_props(tags, lookup, out);
}

HResult MapiFolder::get_contents_table(uint32_t, std::unique_ptr<MapiTable>& out) {
    if (!database_.folder(row_)) {
        return mapi::kNotFound;
    }
    out = std::make_unique<MapiTable>(std::make_unique<ContentsSource>(database_, row_));
    return mapi::kOk;
}

HResult MapiFolder::read_messages(const std::vector<EntryId>& ids,
                                  const std::vector<uint32_t>& tags,
                                  std::vector<MessageProps>& out) {
    // Every slot starts as kNotFound, which stays for an id the folder does not hold.
    out.assign(ids.size(), MessageProps{});
    std::vector<std::optional<platform::StoredMessage>> stored;
    const HResult read = read_stored(ids, stored);
    if (failed(read)) {
        return read;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        MessageProps& props = out[i];
        if (!stored[i]) {
            // A malformed or non-message id is told apart from a valid one the folder lacks: it
            // gets kInvalidEntryId instead of kNotFound.
            if (!entry_id_row(ids[i], EntryKind::Message)) {
                props.result = mapi::kInvalidEntryId;
            }
            continue;
        }
        // The stored row is moved into props_of so its texts are not copied; stored[i] is not read
        // again afterwards.
        props.result = MapiMessage::props_of(std::move(stored[i]->row), tags, props.props);
        props.recipients = MapiMessage::recipient_rows(stored[i]->recipients);
    }
    return mapi::kOk;
}

HResult MapiFolder::read_stored(const std::vector<EntryId>& ids,
                                std::vector<std::optional<platform::StoredMessage>>& out) {
    // places maps each decoded row back to its position in ids, because ids that fail to decode
    // are skipped and rows can be shorter than ids.
    out.assign(ids.size(), std::nullopt);
    std::vector<int64_t> rows;
    std::vector<size_t> places;
    rows.reserve(ids.size());
    places.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        if (const auto row = entry_id_row(ids[i], EntryKind::Message)) {
            rows.push_back(*row);
            places.push_back(i);
        }
    }
    // One database call covers all rows. If that call fails, the whole read fails, while a single
    // missing row comes back empty.
    auto found = database_.messages(rows);
    if (!found) {
        return mapi::kCallFailed;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& message = (*found)[i];
        // A message in another folder is dropped, leaving its slot empty as if it did not exist.
        if (message && message->row.folder == row_) {
            out[places[i]] = std::move(message);
        }
    }
    return mapi::kOk;
}

HResult MapiFolder::unread_ids(std::vector<EntryId>& out) {
    out.clear();
    const auto rows = database_.unread_ids(row_);
    // Only a failed query is an error; an empty list is success.
    if (!rows) {
        return mapi::kCallFailed;
    }
    out.reserve(rows->size());
    for (const int64_t row : *rows) {
        out.push_back(make_entry_id(EntryKind::Message, row));
    }
    return mapi::kOk;
}

HResult MapiFolder::create_message(std::unique_ptr<MapiMessage>& out) {
    // Only folder and flags are set, and the remaining fields keep MessageRow's defaults until
    // set_props writes them.
    platform::MessageRow row;
    row.folder = row_;
    row.flags = platform::kMessageRead | platform::kMessageUnsent;
    const auto id = database_.add_message(row);
    if (!id) {
        return mapi::kCallFailed;
    }
    out = std::make_unique<MapiMessage>(database_, *id);
    return mapi::kOk;
}

HResult MapiFolder::delete_messages(const std::vector<EntryId>& ids, uint32_t) {
    for (const EntryId& id : ids) {
        // Each id is checked and deleted in turn, so a failure stops the loop with the earlier
        // messages already deleted.
        const auto row = entry_id_row(id, EntryKind::Message);
        const auto message = row ? database_.message(*row) : std::nullopt;
        if (!message || message->folder != row_) {
            return mapi::kNotFound;
        }
        if (!database_.delete_message(*row)) {
            return mapi::kCallFailed;
        }
    }
    return mapi::kOk;
}

HResult MapiFolder::set_read_flags(const std::vector<EntryId>& ids, uint32_t flags,
                                   std::vector<bool>& done) {
    done.assign(ids.size(), false);
    // Any flag bit other than kClearReadFlag is refused before anything is read or written.
    if ((flags & ~mapi::kClearReadFlag) != 0) {
        return mapi::kInvalidParameter;
    }
    std::vector<int64_t> rows;
    std::vector<size_t> positions;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (const auto row = entry_id_row(ids[i], EntryKind::Message)) {
            rows.push_back(*row);
            positions.push_back(i);
        }
    }
    // One database call covers all decoded rows; true sets the read flag, and with kClearReadFlag
    // the flag is cleared.
    const auto set = database_.set_read_flags(row_, rows, (flags & mapi::kClearReadFlag) == 0);
    if (!set) {
        return mapi::kCallFailed;
    }
    // Ids that did not decode keep false in done, and so do rows the database reports as not set.
    for (size_t r = 0; r < rows.size(); ++r) {
        done[positions[r]] = (*set)[r];
    }
    // Any false makes the result kPartialCompletion; with no ids at all, done is empty and the
    // result is kOk.
    const bool all = std::find(done.begin(), done.end(), false) == done.end();
    return all ? mapi::kOk : mapi::kPartialCompletion;
}

}  // namespace foundation
