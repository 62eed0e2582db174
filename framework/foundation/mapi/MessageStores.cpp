/*
 * Finds or lists the stores of a logged-on session by reading the stores table one row at a time.
 * Each store is opened from its row's entry id, and its display name is read from the open store.
 * list_message_stores wraps that walk in its own initialisation and logon and keeps the names it
 * gathered.
 */
#include "framework/foundation/mapi/MessageStores.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/mapi/MapiBufferGuard.h"
#include "framework/foundation/mapi/MapiInitGuard.h"
#include "framework/foundation/mapi/MapiSession.h"
#include "framework/foundation/mapi/RowSetGuard.h"

namespace foundation {

namespace {

// The display name of an open store.
HResult store_name(MapiStore& store, WString& name) {
    MapiBufferGuard values;
    const HResult result = store.get_props({mapi::kDisplayName}, values.out());
    if (failed(result)) {
        return result;
    }
    // kErrorsReturned does not count as failed, so a missing name arrives as an error value whose
    // tag differs from kDisplayName; text_value then gives null and the result is kNotFound.
    const WString* text =
        values->values.empty() ? nullptr : values->values.front().text_value(mapi::kDisplayName);
    if (!text) {
        return mapi::kNotFound;
    }
    name = *text;
    return mapi::kOk;
}

}  // namespace

HResult find_message_store(MessagingSession& session, WStringView wanted,
                           std::vector<WString>* names, std::unique_ptr<MapiStore>& out) {
    std::unique_ptr<MapiTable> table;
    HResult result = session.get_msg_stores_table(0, table);
    if (failed(result)) {
        return result;
    }
    for (;;) {
        RowSetGuard rows;
        result = table->query_rows(1, 0, rows.out());
        if (failed(result)) {
            return result;
        }
        if (rows->empty()) {
            return wanted.empty() ? mapi::kOk : mapi::kNotFound;
        }
        const auto row = rows->front();
        // The stores table puts the entry id first in each row, and a row without it there fails
        // the whole walk.
        const EntryId* id = row.empty() ? nullptr : row.front().binary_value(mapi::kEntryId);
        if (!id) {
            return mapi::kElementNotFound;
        }
        std::unique_ptr<MapiStore> store;
        WString name;
        result = session.open_msg_store(*id, store);
        if (!failed(result)) {
            result = store_name(*store, name);
        }
        if (failed(result)) {
            return result;
        }
        if (names) {
            names->push_back(name);
        }
        log_stream() << "Store name: " << name << "\n";
        // With an empty wanted no name matches, so the walk ends only at the table's end, with
        // kOk.
        if (!wanted.empty() && paths_equal(name, wanted)) {
            out = std::move(store);
            return mapi::kOk;
        }
    }
}

std::vector<WString> list_message_stores() {
    std::vector<WString> names;
    const MapiInitGuard initialised(!failed(mapi_initialize()));
    if (!initialised.initialised()) {
        return names;
    }
    // The session is declared after the init guard, so it is destroyed first and logs off before
    // the guard goes away.
    MapiSession session;
    if (!session) {
        return names;
    }
    std::unique_ptr<MapiStore> none;
    // The result is dropped, and names gathered before any failure are still returned.
    find_message_store(*session.get(), u"", &names, none);
    return names;
}

}  // namespace foundation
