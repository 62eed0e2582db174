/*
 * Gives a logon to the device's message database. mapi_initialize counts initialisations per
 * thread, and mapi_logon needs that count above zero and a current database. The session then
 * lists and opens stores until logoff.
 */
#include "framework/foundation/mapi/MessagingSession.h"

#include "framework/foundation/mapi/EntryIds.h"
#include "framework/platform/message_db/MessageDatabase.h"

namespace foundation {

namespace {

// The messaging subsystem is used from the window thread; each thread
// initialises it for itself.
thread_local int initialisations = 0;

}  // namespace

MessagingSession::MessagingSession(platform::MessageDatabase& database) : database_(database) {}

HResult MessagingSession::get_msg_stores_table(uint32_t, std::unique_ptr<MapiTable>& out) {
    if (!logged_on_) {
        return mapi::kCallFailed;
    }
    // The table is a copy of the store rows at this call, so stores made or removed later do not
    // show in it.
    std::vector<PropRow> rows;
    for (const platform::StoreRow& store : database_.stores()) {
        rows.push_back(
            {PropValue::of_binary(mapi::kEntryId, make_entry_id(EntryKind::Store, store.id)),
             PropValue::of_text(mapi::kDisplayName, store.name)});
    }
    out = MapiTable::of_rows(std::move(rows));
    return mapi::kOk;
}

HResult MessagingSession::open_msg_store(const EntryId& id, std::unique_ptr<MapiStore>& out) {
    if (!logged_on_) {
        return mapi::kCallFailed;
    }
    const auto row = entry_id_row(id, EntryKind::Store);
    if (!row) {
        return mapi::kInvalidEntryId;
    }
    // A well-formed id of a store the database no longer has gives kNotFound, not kInvalidEntryId.
    if (!database_.store(*row)) {
        return mapi::kNotFound;
    }
    out = std::make_unique<MapiStore>(database_, *row);
    return mapi::kOk;
}

HResult MessagingSession::logoff() {
    // This only clears the flag: later table and open calls give kCallFailed, while stores already
    // opened still use the database.
    logged_on_ = false;
    return mapi::kOk;
}

HResult mapi_initialize() {
    if (!platform::MessageDatabase::current()) {
        return mapi::kCallFailed;
    }
    ++initialisations;
    return mapi::kOk;
}

void mapi_uninitialize() {
    // The count never drops below zero, so an unmatched call does nothing.
    if (initialisations > 0) {
        --initialisations;
    }
}

HResult mapi_logon(std::unique_ptr<MessagingSession>& out) {
    if (initialisations == 0) {
        return mapi::kNotInitialized;
    }
    platform::MessageDatabase* database = platform::MessageDatabase::current();
    if (!database) {
        return mapi::kCallFailed;
    }
    out = std::make_unique<MessagingSession>(*database);
    return mapi::kOk;
}

}  // namespace foundation
