/*
 * Builds one conversation row from the skin and fills it from a message. The constructor finds the
 * children and the link style, and bind writes the text, date, time and folder icon. bind relies
 * on starts_day, which may load the previous message through the store to compare dates. open_link
 * acts on a tapped span of the text.
 */
#include "sms/conversations/SMSItem.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/io/FileSystem.h"
#include "framework/foundation/phone/PhoneServices.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "sms/conversations/Chat.h"
#include "sms/store/ChatStore.h"
#include "sms/text/Links.h"
#include "sms/text/RichTextBuilder.h"

namespace pellow {

namespace {

constexpr WStringView kSection = u"SMSItem";
constexpr WStringView kLinkSection = u"link";

}  // namespace

SMSItem::SMSItem(Properties& properties, ChatStore& store, Chat& chat)
    : store_(store), chat_(&chat) {
    load_from_skin_or_throw(properties, kSection);
    bind_child_or_throw(body_, *this, u"body", nullptr);
    bind_child_or_throw(day_, *this, u"day", nullptr);
    bind_child_or_throw(day_node_, *this, u"day_node", nullptr);
    bind_child_or_throw(time_, *this, u"time", nullptr);
    bind_child_or_throw(icon_, *this, u"icon", nullptr);
    // Links default to the body font, so a skin without a "link" section draws them in the text's
    // font and the default colour.
    link_font_ = body_->font();
    if (const SkinRecord link = properties.find_section(kLinkSection)) {
        link_color_ = properties.get_color(link, u"color", link_color_);
        link_font_ = properties.get_font(link, u"font", link_font_);
    }
}

void SMSItem::bind(VList*, const int& index, bool) {
    message_index_ = index;
    // There is no range check: the index must name a message of the current chat, already loaded
    // by the caller.
    const Message& message = chat_->messages()[static_cast<size_t>(index)];
    body_->clear();
    build_rich_text(*body_, message.text, store_.smileys(), body_->font(), link_font_,
                    body_->colour(), link_color_, this);
    const bool day_shown = starts_day(index);
    // Set from the message's own text, not a copy of it.
    static const WString no_day;
    // A row whose message does not start a day still has its date cleared, so a reused row does
    // not keep an earlier date behind the hidden node.
    day_->set_text(day_shown ? message.date_text : no_day);
    day_->set_visible(day_shown);
    day_node_->set_visible(day_shown);
    time_->set_text(message.time_text);
    icon_->set_state(message.folder, 0);
}

void SMSItem::prepare_glyphs(WStringView text, WStringView labels) const {
    // Both fonts get every text character, since any span of the text may turn out to be a link.
    for (const Font* font : {&body_->font(), &link_font_}) {
        font->prepare_glyphs(text);
    }
    for (const Font* font : {&day_->font, &time_->font}) {
        font->prepare_glyphs(labels);
    }
}

bool SMSItem::starts_day(int index) const {
    if (index == 0) {
        return true;
    }
    // The previous message may be known only by id. If it cannot be loaded, the row shows its
    // date: for index 5 with message 4 unreadable, starts_day is true.
    Message& previous = chat_->messages()[static_cast<size_t>(index - 1)];
    return !store_.load_message(previous) ||
           previous.date_text != chat_->messages()[static_cast<size_t>(index)].date_text;
}

void SMSItem::open_link(const WString& text) {
    if (Application* app = Application::instance()) {
        app->suspend();
    }
    // Anything that is not a link is dialled as a number. A link holding '@' goes to mail with
    // "mailto:" prepended, and any other link goes to the browser.
    if (!is_link(text, 0, static_cast<int>(text.size()))) {
        make_phone_call(text);
    } else if (text.find(u'@') == WString::npos) {
        execute_file(u"%windows%/iexplore.exe", text);
    } else {
        execute_file(u"%windows%/tmail.exe", u"mailto:" + text);
    }
}

}  // namespace pellow
