#pragma once

#include <optional>

#include "framework/foundation/input/NativeEditClient.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/tree/Color.h"

namespace skin {

class EditListener;

// A text that takes typing. A tap opens text entry for it: the platform's
// native edit window is laid over the element, kept at its rectangle, and
// reports every change of its text back through set_edit_text. In password
// mode the element shows one "*" per code unit and keeps the real text apart.
//
// Text entry is open for at most one edit at a time; the Application holds
// which. An edit that is hidden or destroyed while it is that one closes
// text entry.
class Edit : public Text, public NativeEditClient {
public:
    // The skin keys load reads beyond the node's: the text's and its own.
    struct Keys {
        static constexpr SkinKey background_color{u"background_color", SkinValueType::color};
        static constexpr std::array all = join_keys(Text::Keys::all, std::array{background_color});
    };

    Edit() = default;
    ~Edit() override;

    // Opens text entry for this edit unless it is open for it already.
    void focus();
    // Whether text entry is open for this edit.
    bool is_text_entry_open() const;

    // The real text in password mode, else the text shown.
    WString get_text() const;
    // A real change updates the open native window (without being passed
    // back here) and then tells the listener, once.
    void set_text(const WString& new_text) override;
    // Turns password mode on (the current text becomes the real text) or
    // off (the real text is shown again). Tells no listener: the text stays.
    void set_password(bool on);
    bool is_password() const { return real_text.has_value(); }

    void load(Properties& properties, SkinRecord record) override;
    bool on_pointer_button(const PointerEvent& event) override;
    void on_visible_changed(bool now_visible) override;
    void layout_y() override;
    bool on_text_input(const WString& typed) override;

    // What the native edit window takes from this edit.
    Rect edit_rect() const override;
    bool multi_line() const override { return wrap; }
    bool password() const override { return is_password(); }
    WString edit_text() const override { return get_text(); }
    Colour text_colour() const override;
    Colour background_colour() const override;
    void set_edit_text(const WString& typed) override { set_text(typed); }

    // Told of every change; not owned.
    EditListener* edit_listener{nullptr};
    Color background_color{0, 0, 0, 255};
    // Present only in password mode: the text that the mask stands for.
    std::optional<WString> real_text;

private:
    // Brings the native window up to date when text entry is open here.
    void update_native_edit();
};

}  // namespace skin
