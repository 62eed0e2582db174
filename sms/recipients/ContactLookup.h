#pragma once

#include "framework/foundation/pim/ContactInfo.h"
#include "framework/foundation/pim/ContactsSession.h"
#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"

namespace pellow {

// The contact of the address book that owns the number, as the phone matches
// numbers: the first contact in store order with a phone field whose last
// 10 digits number_match the number's. False (logged) when the store cannot
// be read or no contact owns the number.
bool find_contact_by_phone(ContactsSession& session, WStringView number, ContactInfo& out);

}  // namespace pellow
