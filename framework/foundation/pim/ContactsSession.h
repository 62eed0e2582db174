#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "framework/foundation/app/ChangeNotifier.h"
#include "framework/foundation/pim/ContactInfo.h"
#include "framework/foundation/pim/ContactsListener.h"
#include "framework/foundation/pim/PimSession.h"
#include "framework/platform/pim/PimStore.h"

namespace foundation {

// The contacts of the device for one program: loading one or all of them,
// their photos, and the store's change messages turned into listener calls.
class ContactsSession : public ChangeNotifier {
public:
    // The listener is not owned; null is allowed.
    explicit ContactsSession(ContactsListener* listener);
    ~ContactsSession() override;

    bool logon_and_subscribe(platform::WindowHandle window) override;
    // Reads the contact named by contact.oid; false (record untouched) when
    // it is gone or cannot be read.
    bool load_contact(ContactInfo& contact);
    // Every contact in the store's order: out is sized to the count and
    // entry i filled from item i + 1 (a failed item stays empty), with
    // progress after every 25th. False, out untouched, when the folder
    // cannot be read.
    bool load_all(std::vector<ContactInfo>& out);
    // 0x8100/0x8105 load the contact and pass it on as added (with only its
    // oid when it is gone meanwhile), 0x8101/0x8106 removed, 0x8102/0x8107
    // changed; messages about another folder (lParam) are ignored. Always 0.
    intptr_t on_window_message(uint32_t message, uintptr_t wparam, intptr_t lparam) override;
    // The stored photo's bytes (for decode_photo), read into out's room, which
    // a caller reading one photo after another keeps; false without one.
    bool load_photo(uint32_t oid, std::vector<uint8_t>& out);

    PimSession& session() { return session_; }

private:
    PimSession session_;
    ContactsListener* listener_;
};

// Reads one contact with one batched read of its 27 properties; false
// (record untouched) when the item cannot be read.
bool read_contact(platform::PimStore& store, uint32_t oid, ContactInfo& out);
// The contact from its 27 properties in reading order: a property flagged
// not found has no value; names absent become empty; properties 4-22 that
// have a value become fields in order, the others are skipped.
void convert_contact_props(std::span<const platform::PimValue> props, ContactInfo& out);

}  // namespace foundation
