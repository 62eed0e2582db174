#pragma once

#include "framework/skin/elements/vlist/ListItem.h"
#include "sms/PellowNamespace.h"

namespace skin {
class Node;
class Properties;
class RichText;
class Text;
}  // namespace skin

namespace pellow {

class ChatStore;

// A row of the conversation list (section "ChatItem"): the party, the kind
// of its number, the newest message with its day, and the unread count with
// its icon when there are unread messages.
class ChatItem : public ListItem {
public:
    // Throws kelmon::NodeNotFoundInSkin without the section and
    // kelmon::NodeNotFound without "body" or "icon".
    ChatItem(Properties& properties, ChatStore& store);

    // Fills the row from conversation `index` of the store.
    void bind(VList* list, const int& index, bool fresh) override;

    Text* title() const { return title_; }
    Text* type() const { return type_; }
    RichText* body() const { return body_; }
    Text* unread() const { return unread_; }
    Text* day() const { return day_; }
    Node* icon() const { return icon_; }

private:
    ChatStore& store_;
    Text* title_ = nullptr;
    Text* type_ = nullptr;
    RichText* body_ = nullptr;
    Text* unread_ = nullptr;
    Text* day_ = nullptr;
    Node* icon_ = nullptr;
};

}  // namespace pellow
