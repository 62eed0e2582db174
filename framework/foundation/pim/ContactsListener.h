#pragma once

#include <cstdint>

namespace foundation {

struct ContactInfo;
class ContactsSession;

// Told about the contacts a session loads and about the store's changes.
class ContactsListener {
public:
    virtual ~ContactsListener() = default;
    virtual void on_contact_added(ContactsSession& session, const ContactInfo& contact) = 0;
    // After every item whose index is a multiple of 25.
    virtual void on_contacts_load_progress(ContactsSession& session, int index, int total) = 0;
    // Also for an oid the listener does not know: it decides.
    virtual void on_contact_changed(ContactsSession& session, uint32_t oid) = 0;
    virtual void on_contact_removed(ContactsSession& session, uint32_t oid) = 0;
};

}  // namespace foundation
