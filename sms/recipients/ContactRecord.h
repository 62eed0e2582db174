#pragma once

#include <cstdint>

#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"

namespace pellow {

class Chat;

// One phone number the program knows: a number of a contact of the address
// book, or the number of a conversation that belongs to no contact.
struct ContactRecord {
    // Each runs split_sender on the name and number and makes the key.
    static ContactRecord from_contact(WStringView name, WStringView number, WStringView kind_text,
                                      int32_t contact_id);
    static ContactRecord from_number(WStringView number);
    // The conversation's name, number, key and contact id; no kind text.
    static ContactRecord from_chat(const Chat& chat);

    WString name;             // the contact's display name, or the conversation's name
    WString number;           // as written in the address book or the message
    WString kind_text;        // "mobile", "home", "car", "radio", "business" or empty
    WString key;              // number_key(name, number)
    int32_t contact_id = -1;  // -1: a number without contact
    bool flag = false;        // a recipient of the message being written

    bool operator==(const ContactRecord&) const = default;
};

}  // namespace pellow
