#pragma once

#include <cstdint>

namespace foundation {

// Asks the system's contacts program to show the contact's card (edit
// false) or to open it for editing; nothing happens, and the result is
// false, when the contact is gone.
bool open_contact_card(uint32_t oid, bool edit);

}  // namespace foundation
