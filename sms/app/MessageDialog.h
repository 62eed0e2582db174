#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "sms/PellowNamespace.h"

namespace skin {
class Button;
class Text;
}  // namespace skin

namespace pellow {

// A small popup with a text and the buttons "btnOk" and "btnCancel", loaded
// from the skin section it is given ("FormMessage" for the list's notices).
// Any button closes it first and is then handed to the listener, so the
// owner decides what a button means once the dialog is gone.
class MessageDialog : public Form, public ButtonListener {
public:
    // Loads the section (kelmon::NodeNotFoundInSkin) and binds "btnOk" and
    // "btnCancel" (kelmon::NodeNotFound); "caption" and "text" are used when
    // the skin has them. listener may be null.
    MessageDialog(Properties& properties, ButtonListener* listener, const WString& section);

    // The text shown in "text"; kept across a skin reload.
    void set_text(const WString& text);
    const WString& text() const { return text_value_; }
    const WString& section() const { return section_; }
    Button* ok_button() const { return ok_; }
    Button* cancel_button() const { return cancel_; }

    void reload_skin(Properties& properties) override;
    // Removes the dialog with its transition, then tells the listener.
    void on_click(Button* button, const ClickEvent& event) override;

protected:
    // Binds a button of the dialog to it; kelmon::NodeNotFound when missing.
    Button* bind_button(const WString& name);

private:
    WString section_;
    Button* cancel_{nullptr};
    Button* ok_{nullptr};
    Text* caption_{nullptr};
    Text* text_{nullptr};
    ButtonListener* listener_{nullptr};
    WString text_value_;
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace pellow
