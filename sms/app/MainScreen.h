#pragma once

#include "sms/PellowNamespace.h"

namespace pellow {

struct ContactRecord;

// What Pellow's other screens ask of the conversation list, which owns them:
// the list opens the recipients and templates screens and the conversations,
// and hands texts to the conversation screen.
class MainScreen {
public:
    virtual ~MainScreen() = default;

    // Opens the recipients screen: several parties of the open conversation
    // (multiple), or one party to open or insert.
    virtual void show_contacts(bool multiple) = 0;
    // Opens the templates screen: 0 manages them, 1 picks one for the open
    // conversation's entry.
    virtual void show_templates(int mode) = 0;
    // A party picked in single choice: inserted as text into the open
    // conversation, else its conversation is opened.
    virtual void choose_contact(const ContactRecord& record) = 0;
    virtual void open_chat(const ContactRecord& record) = 0;
    // The open conversation's "Copy" line and entry follow the store again
    // (after the recipients or a template were chosen).
    virtual void refresh_chat() = 0;
    virtual void load_chat_entry() = 0;
};

}  // namespace pellow
