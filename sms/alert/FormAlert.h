#pragma once

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "sms/PellowNamespace.h"

namespace skin {
class Button;
class RichText;
class Text;
}  // namespace skin

namespace pellow {

class ChatStore;
class Message;

// The popup that tells of a new message (section "FormAlert"): the sender
// in "title", the text in "body", and "btnView" and "btnCancel", whose
// presses go to the listener before the alert leaves the form stack.
class FormAlert : public Form, public ButtonListener {
public:
    // Throws kelmon::NodeNotFoundInSkin without the section and
    // kelmon::NodeNotFound without one of its four nodes.
    FormAlert(Properties& properties, ButtonListener* listener);
    FormAlert(const FormAlert&) = delete;
    FormAlert& operator=(const FormAlert&) = delete;

    void reload_skin(Properties& properties) override;
    void on_click(Button* button, const ClickEvent& event) override;

    Text* title() const { return title_; }
    RichText* body() const { return body_; }
    Button* view_button() const { return btn_view_; }
    Button* cancel_button() const { return btn_cancel_; }

    // "open:" and the sender's number: what "View" runs.
    WString view_command;
    // The message shown, which "Cancel" marks read.
    ByteBuffer entry_id;

private:
    Text* title_ = nullptr;
    RichText* body_ = nullptr;
    Button* btn_view_ = nullptr;
    Button* btn_cancel_ = nullptr;
    ButtonListener* listener_ = nullptr;
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

// Fills the alert from an incoming message: the sender as the address book
// names them (the contact one of whose numbers matches), else as the message
// does; the text; the command that opens the conversation; the entry id.
void form_alert(FormAlert& alert, ChatStore& store, const Message& message);

}  // namespace pellow
