/*
 * Fills one row of the conversation list from the store. The constructor loads the "ChatItem" skin
 * section and looks up the row's nodes. `bind` copies the conversation's title, the first
 * character of its kind text, its newest message (drawn with the store's smileys), that message's
 * day and the unread count into those nodes. A row index outside the store's conversations gets
 * only the base binding and keeps whatever it showed before.
 */
#include "sms/conversations/ChatItem.h"

#include "framework/foundation/strings/Numbers.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "sms/store/ChatStore.h"
#include "sms/text/RichTextBuilder.h"

namespace pellow {

namespace {

// Title, type, unread and day are looked up without throwing and may be null, so each write is
// skipped when its node is absent.
void show_text(Text* node, const WString& text, bool shown) {
    if (node) {
        node->set_text(text);
        node->set_visible(shown);
    }
}

}  // namespace

ChatItem::ChatItem(Properties& properties, ChatStore& store) : store_(store) {
    load_from_skin_or_throw(properties, u"ChatItem");
    find_child_as(title_, *this, u"title");
    find_child_as(type_, *this, u"type");
    find_child_as(unread_, *this, u"unread");
    find_child_as(day_, *this, u"day");
    bind_child_or_throw(body_, *this, u"body", nullptr);
    bind_child_or_throw(icon_, *this, u"icon", nullptr);
}

void ChatItem::bind(VList* list, const int& row, bool fresh) {
    ListItem::bind(list, row, fresh);
    if (row < 0 || static_cast<size_t>(row) >= store_.chats().size()) {
        return;
    }
    const Chat& chat = *store_.chats()[static_cast<size_t>(row)];
    const Message& newest = chat.newest_message();
    show_text(title_, chat.title(), true);
    // Only the first character of the kind text shows, so "Mobile" shows as "M"; the node is
    // hidden when the kind text is empty.
    show_text(type_, chat.kind_text.substr(0, 1), !chat.kind_text.empty());
    body_->clear();
    build_rich_text(*body_, newest.text, store_.smileys(), body_->font(), body_->font(),
                    body_->colour(), body_->colour(), nullptr);
    show_text(day_, newest.time.format_day_month(false), true);
    // The count text is built even at zero, as "(0)", but it and the icon are shown only when the
    // count is above zero.
    const bool unread = chat.unread_count > 0;
    WString count = u"(";
    count += format_int(chat.unread_count).wide();
    count += u')';
    show_text(unread_, count, unread);
    icon_->set_visible(unread);
}

}  // namespace pellow
