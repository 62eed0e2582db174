#include "framework/skin/elements/Edit.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/input/NativeEdit.h"
#include "framework/skin/elements/EditListener.h"
#include "framework/skin/file/Properties.h"

namespace skin {

namespace {

NativeEditClient::Colour colour_of(Color color) {
    return {color.r, color.g, color.b};
}

WString mask_for(const WString& text) {
    return WString(text.size(), u'*');
}

}  // namespace

Edit::~Edit() {
    // The application must never keep a pointer to an edit that is gone.
    if (is_text_entry_open()) {
        Application::instance()->show_native_edit(nullptr, true);
    }
}

bool Edit::is_text_entry_open() const {
    const Application* app = Application::instance();
    return app && app->get_edit_node() == this;
}

void Edit::focus() {
    Application* app = Application::instance();
    if (app && !is_text_entry_open()) {
        app->show_native_edit(this, true);
    }
}

void Edit::update_native_edit() {
    if (is_text_entry_open()) {
        Application::instance()->show_native_edit(this, true);
    }
}

WString Edit::get_text() const {
    return real_text ? *real_text : text;
}

void Edit::set_text(const WString& new_text) {
    if (real_text) {
        const WString mask = mask_for(new_text);
        if (*real_text == new_text && text == mask) {
            return;
        }
        real_text = new_text;
        Text::set_text(mask);
    } else {
        if (new_text == text) {
            return;
        }
        Text::set_text(new_text);
    }
    update_native_edit();
    if (edit_listener) {
        edit_listener->on_change(this);
    }
}

void Edit::set_password(bool on) {
    if (on == is_password()) {
        return;
    }
    if (on) {
        real_text = text;
        Text::set_text(mask_for(text));
    } else {
        const WString shown = *real_text;
        real_text.reset();
        Text::set_text(shown);
    }
    update_native_edit();
}

void Edit::load(Properties& properties, SkinRecord record) {
    Text::load(properties, record);
    background_color = properties.get_color(record, Keys::background_color, Color{0, 0, 0, 255});
}

bool Edit::on_pointer_button(const PointerEvent& event) {
    if (event.pressed && !event.cancelled && !is_text_entry_open()) {
        focus();
    }
    return true;
}

void Edit::on_visible_changed(bool now_visible) {
    Text::on_visible_changed(now_visible);
    if (!now_visible && is_text_entry_open()) {
        Application::instance()->show_native_edit(nullptr, true);
    }
}

void Edit::layout_y() {
    Text::layout_y();
    update_native_edit();
}

// Typing reaches the edit through the native window, whose every change
// comes to set_text, and that is where the listener hears of it. A character
// that reaches the screen as well only makes the edit catch up with a change
// not reported yet, so that each change is told once whichever comes first.
bool Edit::on_text_input(const WString& typed) {
    if (typed.empty() || !is_text_entry_open()) {
        return true;
    }
    if (const NativeEdit* native = Application::instance()->get_native_edit()) {
        set_text(NativeEdit::from_control_text(native->text()));
    }
    invalidate_layout();
    return true;
}

NativeEditClient::Rect Edit::edit_rect() const {
    // Positions are the root's, and the root form fills the main window.
    return {x, y, width, height};
}

NativeEditClient::Colour Edit::text_colour() const {
    return colour_of(color);
}

NativeEditClient::Colour Edit::background_colour() const {
    return colour_of(background_color);
}

}  // namespace skin
