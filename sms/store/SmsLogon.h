#pragma once

#include <memory>

#include "framework/foundation/mapi/MapiStore.h"
#include "framework/foundation/mapi/MessagingSession.h"
#include "sms/PellowNamespace.h"

namespace pellow {

// A logon to the phone's messages holding the SMS store: the first store in
// table order whose display name contains "SMS" (case as written). Every
// failure is logged and leaves the logon without a store; nothing throws.
class SmsLogon {
public:
    SmsLogon();
    // Releases the store, logs off and ends the messaging subsystem's use.
    ~SmsLogon();
    SmsLogon(const SmsLogon&) = delete;
    SmsLogon& operator=(const SmsLogon&) = delete;

    // Null when no SMS store was found.
    MapiStore* store() const { return store_.get(); }

private:
    void find_sms_store();
    // The store a row of the stores table names when its name contains
    // "SMS"; null otherwise (logged when a call fails).
    std::unique_ptr<MapiStore> open_if_sms(const EntryId& id);

    bool initialised_ = false;
    std::unique_ptr<MessagingSession> session_;
    std::unique_ptr<MapiStore> store_;
};

}  // namespace pellow
