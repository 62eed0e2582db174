/*
 * Fills and runs the incoming-message alert. form_alert sets the title to the sender's contact
 * name, falling back to the sender's own name or else the address. It builds the body as rich text
 * with smileys and records a view command and the message's entry id for whoever handles the
 * buttons. A click on either button goes to the listener and then removes the alert.
 */
#include "sms/alert/FormAlert.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/tree/Binding.h"
#include "sms/conversations/Chat.h"
#include "sms/recipients/ContactLookup.h"
#include "sms/recipients/NumberRules.h"
#include "sms/store/ChatStore.h"
#include "sms/text/RichTextBuilder.h"

namespace pellow {

namespace {

// The contact's display name when one of its numbers is the address.
WString contact_name(ChatStore& store, const WString& address) {
    ContactInfo contact;
    // With no contact for the address, the name stays empty and the caller falls back.
    if (!find_contact_by_phone(store.contacts_session(), address, contact)) {
        return {};
    }
    WString name;
    // Numbers are compared by their last ten digits through number_match, so forms that differ
    // only in a leading prefix can match.
    const WString wanted = last_digits(address, 10);
    for (const ContactField& field : contact.fields) {
        if (field.kind == ContactFieldKind::PHONE &&
            number_match(last_digits(field.value, 10), wanted)) {
            // The first matching phone field settles the name.
            name = store.display_name(contact);
            break;
        }
    }
    log_stream() << "find_contact_by_phone:" << address << " to " << name << "\n";
    return name;
}

}  // namespace

FormAlert::FormAlert(Properties& properties, ButtonListener* listener)
    : Form(properties), listener_(listener) {
    lifecycle_.load(properties);
}

void FormAlert::reload_skin(Properties& properties) {
    load_from_skin_or_throw(properties, u"FormAlert");
    bind_child_or_throw(title_, *this, u"title", nullptr);
    bind_child_or_throw(body_, *this, u"body", nullptr);
    bind_button_or_throw(btn_view_, *this, u"btnView", this);
    bind_button_or_throw(btn_cancel_, *this, u"btnCancel", this);
}

void FormAlert::on_click(Button* button, const ClickEvent& event) {
    // The listener sees the click before the alert is removed; a null listener just closes it.
    if (listener_) {
        listener_->on_click(button, event);
    }
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
}

void form_alert(FormAlert& alert, ChatStore& store, const Message& message) {
    const WString& address = message.sender.address;
    WString name = contact_name(store, address);
    if (name.empty()) {
        // The fallback order is contact name, then sender name, then raw address.
        name = message.sender.name.empty() ? address : message.sender.name;
    }
    alert.title()->set_text(name);
    RichText& body = *alert.body();
    // Cleared so none of the previous message's text remains.
    body.clear();
    build_rich_text(body, message.text, store.smileys(), body.font(), body.font(), body.colour(),
                    body.colour(), nullptr);
    const Chat chat = Chat::from_message(message);
    // Prefers the chat's number and uses its name only when there is no number.
    alert.view_command = u"open:" + (chat.number.empty() ? chat.name : chat.number);
    alert.entry_id = message.entry_id;
    log_stream() << "form_alert message:" << message.text << "\n";
}

}  // namespace pellow
