/*
 * Finds the address-book contact that owns a phone number and loads it. Only the last ten digits
 * of each number are compared, using number_match. Every contact's properties are read through the
 * session's store, and the first contact with a matching phone field supplies the id. The full
 * contact is then loaded into out.
 */
#include "sms/recipients/ContactLookup.h"

#include <vector>

#include "framework/foundation/core/Log.h"
#include "framework/platform/pim/PimProperties.h"
#include "sms/recipients/NumberRules.h"

namespace pellow {

namespace {

// Converts one contact's raw properties to a ContactInfo and checks only its phone fields.
bool owns_number(const std::vector<platform::PimValue>& props, WStringView digits) {
    ContactInfo contact;
    convert_contact_props(props, contact);
    for (const ContactField& field : contact.fields) {
        if (field.kind == ContactFieldKind::PHONE &&
            number_match(last_digits(field.value, 10), digits)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool find_contact_by_phone(ContactsSession& session, WStringView number, ContactInfo& out) {
    platform::PimStore* store = session.session().store();
    if (!store) {
        log_stream() << "find_contact_by_phone: library not valid\n";
        return false;
    }
    const WString digits = last_digits(number, 10);
    uint32_t found = 0;
    // A number with no digits skips the read entirely and is reported as not found.
    const bool read =
        !digits.empty() && session.session().read_all(
                               platform::contact_property_ids(), [](size_t) {},
                               [&](size_t, const std::vector<platform::PimValue>& props) {
                                   // The found == 0 guard keeps the first matching contact, so
                                   // later owners of the same number are ignored.
                                   if (found == 0 && owns_number(props, digits) && !props.empty()) {
                                       found = static_cast<uint32_t>(props[0].number);
                                   }
                               });
    if (!read || found == 0) {
        log_stream() << "find_contact_by_phone: bad result\n";
        return false;
    }
    // Only the id is set here; load_contact fills the rest, and its result is what the caller
    // gets.
    out.oid = found;
    return session.load_contact(out);
}

}  // namespace pellow
