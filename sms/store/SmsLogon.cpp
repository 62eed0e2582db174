/*
 * Initialises the messaging subsystem, logs on and walks the table of message stores one row at a
 * time, opening each store until one has a display name containing "SMS"; that store is kept in
 * store_. The destructor undoes the steps in reverse order, and uninitialises only when
 * initialising succeeded.
 */
#include "sms/store/SmsLogon.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/mapi/MapiBufferGuard.h"
#include "framework/foundation/mapi/RowSetGuard.h"

namespace pellow {

SmsLogon::SmsLogon() {
    // The logon below is tried even when this fails; the flag only decides whether the destructor
    // calls mapi_uninitialize.
    initialised_ = !failed(mapi_initialize());
    if (!initialised_) {
        log_stream() << "MAPIInitialize failed\n";
    }
    if (failed(mapi_logon(session_)) || !session_) {
        session_.reset();
        log_stream() << "MAPILogonEx failed\n";
        return;
    }
    find_sms_store();
}

SmsLogon::~SmsLogon() {
    // The store is released while the session it was opened through is still logged on.
    store_.reset();
    if (session_) {
        session_->logoff();
        session_.reset();
    }
    if (initialised_) {
        mapi_uninitialize();
    }
}

void SmsLogon::find_sms_store() {
    std::unique_ptr<MapiTable> table;
    if (failed(session_->get_msg_stores_table(0, table))) {
        log_stream() << "GetMsgStoresTable failed\n";
        return;
    }
    // The loop ends at the end of the table (an empty row set) or on a failed query. A row without
    // an entry id is skipped.
    for (;;) {
        RowSetGuard rows;
        if (failed(table->query_rows(1, 0, rows.out()))) {
            log_stream() << "QueryRows failed\n";
            break;
        }
        if (rows->empty()) {
            break;
        }
        const auto row = rows->front();
        const EntryId* id = row.empty() ? nullptr : row.front().binary_value(mapi::kEntryId);
        if (!id) {
            log_stream() << "QueryRows failed\n";
            continue;
        }
        store_ = open_if_sms(*id);
        if (store_) {
            return;
        }
    }
    log_stream() << "SMS store not found\n";
}

std::unique_ptr<MapiStore> SmsLogon::open_if_sms(const EntryId& id) {
    std::unique_ptr<MapiStore> store;
    if (failed(session_->open_msg_store(id, store))) {
        log_stream() << "OpenMsgStore failed\n";
        return nullptr;
    }
    MapiBufferGuard values;
    const HResult result = store->get_props({mapi::kDisplayName}, values.out());
    const WString* name = failed(result) || values->values.empty()
                              ? nullptr
                              : values->values.front().text_value(mapi::kDisplayName);
    if (!name) {
        log_stream() << "Unable to get DISPLAY_NAME\n";
        return nullptr;
    }
    if (name->find(u"SMS") == WString::npos) {
        // The opened store is closed here as `store` goes out of scope.
        return nullptr;
    }
    return store;
}

}  // namespace pellow
