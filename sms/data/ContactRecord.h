#pragma once

#include <cstdint>

#include "framework/platform/text/WString.h"

// One phone number the program knows: a number of a contact of the address
// book, or the number of a conversation that belongs to no contact.
struct ContactRecord {
    WString name;             // the contact's display name, or the conversation's name
    WString number;           // as written in the address book or the message
    WString kind_text;        // "mobile", "home", "car", "radio", "business" or empty
    WString key;              // number_key(name, number)
    int32_t contact_id = -1;  // -1: a number without contact
    bool flag = false;        // a recipient of the message being written

    bool operator==(const ContactRecord&) const = default;
};
