#pragma once

#include <cstdint>
#include <vector>

#include "framework/platform/text/WString.h"
#include "sms/data/ContactRecord.h"
#include "sms/data/Message.h"

// One conversation with one other party, its messages oldest first.
class Chat {
public:
    // The conversation a message belongs to, with no messages yet. A
    // (non-)delivery report belongs to the number written in its text; any
    // other message (or a report without a number) to its peer. The key is
    // empty for a sent message without recipients.
    static Chat from_message(const Message& message);
    // The conversation of a number of the contacts index, with no messages.
    static Chat from_contact(const ContactRecord& record);

    // The name, or the number when there is no name.
    const WString& title() const { return name.empty() ? number : name; }
    // The last message; a blank message (Inbox, nothing read) when there is none.
    const Message& newest_message() const;

    std::vector<Message> messages;
    WString name;
    WString number;
    WString kind_text;
    WString key;
    int32_t contact_id = -1;
    int32_t unread_count = 0;
    WString unsent_text;  // what was left typed in the conversation's entry
};

// -1, 0 or 1, the order of the conversation list: 0 for matching keys; else
// the newer newest message first; else by key, the greater first.
int chat_order(const Chat& a, const Chat& b);
