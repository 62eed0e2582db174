#include "sms/app/MessageDialog.h"

#include "framework/foundation/app/Application.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"

namespace pellow {

MessageDialog::MessageDialog(Properties& properties, ButtonListener* listener,
                             const WString& section)
    : Form(properties), section_(section), listener_(listener) {
    lifecycle_.load(properties);
}

void MessageDialog::reload_skin(Properties& properties) {
    load_from_skin_or_throw(properties, section_);
    cancel_ = bind_button(u"btnCancel");
    ok_ = bind_button(u"btnOk");
    caption_ = nullptr;
    text_ = nullptr;
    find_child_as(caption_, *this, u"caption");
    find_child_as(text_, *this, u"text");
    if (text_ && !text_value_.empty()) {
        text_->set_text(text_value_);
    }
}

Button* MessageDialog::bind_button(const WString& name) {
    Button* button = nullptr;
    bind_button_or_throw(button, *this, name, this);
    return button;
}

void MessageDialog::set_text(const WString& text) {
    text_value_ = text;
    if (text_) {
        text_->set_text(text);
    }
}

void MessageDialog::on_click(Button* button, const ClickEvent& event) {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
    if (listener_) {
        listener_->on_click(button, event);
    }
}

}  // namespace pellow
