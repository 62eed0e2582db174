/*
 * Loads contacts from a PimSession bound to the contacts folder and turns their property lists
 * into ContactInfo records. Properties are read by position: the oid, three names, then field
 * values whose position gives their type. load_all sizes the output through read_all's count
 * callback before filling each slot. Change messages for the contacts folder become listener
 * calls, and the time each call takes is logged.
 */
#include "framework/foundation/pim/ContactsSession.h"

#include <cstdio>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/platform/pim/PimWatcher.h"

namespace foundation {

using platform::PimValue;

namespace {

// Properties 0-3 are the oid, first name, last name and company; 4-22 the
// fields of types 0-18.
constexpr size_t kFirstField = 4;
// Positions 4 through 22 give 19 fields, so this conversion produces only types 0-18.
constexpr size_t kLastField = 22;

bool present(std::span<const PimValue> props, size_t index) {
    // An index past the end of the list counts as absent, the same as a value flagged not found.
    return index < props.size() && (props[index].flags & platform::kPropertyNotFound) == 0;
}

WString text_at(std::span<const PimValue> props, size_t index) {
    return present(props, index) ? props[index].text : WString();
}

void log_seconds(const char* what, double seconds) {
    char line[64];
    // %f prints six decimals, so 0.5 seconds is logged as "0.500000".
    std::snprintf(line, sizeof line, "%f\n", seconds);
    log_stream() << what << line;
}

}  // namespace

void convert_contact_props(std::span<const PimValue> props, ContactInfo& out) {
    if (present(props, 0)) {
        // The oid is overwritten only when present, so a record keeps the oid it was asked for.
        out.oid = static_cast<uint32_t>(props[0].number);
    }
    out.first_name = text_at(props, 1);
    out.last_name = text_at(props, 2);
    out.company = text_at(props, 3);
    // Clearing first means converting the same record again does not duplicate its fields.
    out.fields.clear();
    for (size_t i = kFirstField; i <= kLastField; ++i) {
        if (present(props, i)) {
            // The position minus 4 gives the type. For example, position 9 gives type 5 (CarTel),
            // whose kind is PHONE.
            const auto type = static_cast<ContactFieldType>(i - kFirstField);
            out.fields.push_back({contact_field_kind(type), type, props[i].text});
        }
    }
}

bool read_contact(platform::PimStore& store, uint32_t oid, ContactInfo& out) {
    std::vector<PimValue> props;
    if (!store.read(oid, platform::contact_property_ids(), props)) {
        return false;
    }
    convert_contact_props(props, out);
    return true;
}

ContactsSession::ContactsSession(ContactsListener* listener)
    : session_(platform::kContactsFolder), listener_(listener) {}

ContactsSession::~ContactsSession() = default;

bool ContactsSession::logon_and_subscribe(platform::WindowHandle window) {
    return session_.logon_and_subscribe(window);
}

bool ContactsSession::load_contact(ContactInfo& contact) {
    platform::PimStore* store = session_.store();
    // Only a contact: an appointment's oid is not one.
    return store && store->folder_of(contact.oid) == platform::kContactsFolder &&
           read_contact(*store, contact.oid, contact);
}

bool ContactsSession::load_all(std::vector<ContactInfo>& out) {
    size_t total = 0;
    return session_.read_all(
        platform::contact_property_ids(),
        [&](size_t count) {
            total = count;
            // The count arrives before any item, so out[index] exists when each item is converted.
            out.assign(count, ContactInfo());
        },
        [&](size_t index, const std::vector<PimValue>& props) {
            convert_contact_props(props, out[index]);
            if (index % 25 == 0 && listener_) {
                listener_->on_contacts_load_progress(*this, static_cast<int>(index),
                                                     static_cast<int>(total));
            }
        });
}

intptr_t ContactsSession::on_window_message(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (lparam != static_cast<intptr_t>(platform::kContactsFolder) || !listener_) {
        return 0;
    }
    const auto oid = static_cast<uint32_t>(wparam);
    // The stopwatch starts before the listener call, so each logged time covers the load, if any,
    // and the listener's work.
    Stopwatch stopwatch;
    switch (message) {
        case platform::kPimItemCreated:
        case platform::kPimItemCreatedRemote: {
            ContactInfo contact;
            contact.oid = oid;
            // The result is ignored, so a contact that is gone meanwhile is still passed on with
            // only its oid.
            load_contact(contact);
            listener_->on_contact_added(*this, contact);
            log_seconds("PIM_ITEM_CREATED_LOCAL = ", stopwatch.elapsed());
            break;
        }
        case platform::kPimItemDeleted:
        case platform::kPimItemDeletedRemote:
            listener_->on_contact_removed(*this, oid);
            log_seconds("PIM_ITEM_DELETED_LOCAL = ", stopwatch.elapsed());
            break;
        case platform::kPimItemChanged:
        case platform::kPimItemChangedRemote:
            listener_->on_contact_changed(*this, oid);
            log_seconds("PIM_ITEM_CHANGED_LOCAL = ", stopwatch.elapsed());
            break;
        default:
            break;
    }
    return 0;
}

bool ContactsSession::load_photo(uint32_t oid, std::vector<uint8_t>& out) {
    platform::PimStore* store = session_.store();
    // The folder check applies here too, so the oid of an appointment reads no photo.
    return store && store->folder_of(oid) == platform::kContactsFolder &&
           store->read_photo(oid, out);
}

}  // namespace foundation
