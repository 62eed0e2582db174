/*
 * Gives one store row of the message database its message-store behaviour. Property reads map tags
 * to the store's own row, its name or its folders' rows. Entry ids are turned back into folder or
 * message rows that must belong to this store before a MapiFolder or MapiMessage is made for them.
 * Each read goes to the database at call time, since the store keeps only the database reference
 * and its row.
 */
#include "framework/foundation/mapi/MapiStore.h"

#include "framework/foundation/mapi/EntryIds.h"
#include "framework/platform/message_db/MessageDatabase.h"

namespace foundation {

using platform::FolderKind;

MapiStore::MapiStore(platform::MessageDatabase& database, int64_t row)
    : database_(database), row_(row) {}

// Returns nullopt for a tag it cannot answer, and gather_props turns that into an error value; a
// folder tag is answered only when the database finds a folder of that kind in this store.
std::optional<PropValue> MapiStore::property(uint32_t tag) {
    struct FolderProperty {
        uint32_t tag;
        FolderKind kind;
    };
    static constexpr FolderProperty kFolders[] = {
        {mapi::kSubtreeEntryId, FolderKind::Root},
        {mapi::kInboxEntryId, FolderKind::Inbox},
        {mapi::kSentItemsEntryId, FolderKind::SentItems},
        {mapi::kDraftsEntryId, FolderKind::Drafts},
        {mapi::kOutboxEntryId, FolderKind::Outbox},
    };
    if (tag == mapi::kEntryId) {
        return PropValue::of_binary(tag, make_entry_id(EntryKind::Store, row_));
    }
    if (tag == mapi::kDisplayName) {
        // The store row may be gone since the store was opened, and then the name is missing.
        const auto store = database_.store(row_);
        return store ? std::optional<PropValue>(PropValue::of_text(tag, store->name))
                     : std::nullopt;
    }
    for (const FolderProperty& folder : kFolders) {
        if (folder.tag == tag) {
            const auto id = database_.find_folder(row_, folder.kind);
            return id ? std::optional<PropValue>(
                            PropValue::of_binary(tag, make_entry_id(EntryKind::Folder, *id)))
                      : std::nullopt;
        }
    }
    return std::nullopt;
}

HResult MapiStore::get_props(const std::vector<uint32_t>& tags, PropArray*& out) {
    return gather_props(
        tags, [this](uint32_t tag) { return property(tag); }, out);
}

void MapiStore::begin_reads() {
    database_.begin_reads();
}

void MapiStore::end_reads() {
    database_.end_reads();
}

HResult MapiStore::open_entry(const EntryId& id, std::unique_ptr<MapiFolder>& out) {
    const auto row = entry_id_row(id, EntryKind::Folder);
    const auto folder = row ? database_.folder(*row) : std::nullopt;
    // A folder of another store, or a row the database no longer has, gives kNotFound; only an id
    // from which entry_id_row gets no folder row gives kInvalidEntryId.
    if (!folder || folder->store != row_) {
        return row ? mapi::kNotFound : mapi::kInvalidEntryId;
    }
    out = std::make_unique<MapiFolder>(database_, *row);
    return mapi::kOk;
}

HResult MapiStore::open_entry(const EntryId& id, std::unique_ptr<MapiMessage>& out) {
    const auto row = entry_id_row(id, EntryKind::Message);
    const auto store = row ? database_.message_store(*row) : std::nullopt;
    // Comparing the optional with row_ also catches a message the database lacks, since nullopt
    // never equals a row, so that case gives kNotFound too.
    if (store != row_) {
        return row ? mapi::kNotFound : mapi::kInvalidEntryId;
    }
    out = std::make_unique<MapiMessage>(database_, *row);
    return mapi::kOk;
}

}  // namespace foundation
