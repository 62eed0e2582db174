#pragma once

#include "framework/foundation/core/Point.h"
#include "framework/foundation/input/KeyCode.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/Node.h"

namespace skin {

class ButtonListener;

// A pressable node ("button"). Its descendants "#normal", "#pressed" and
// "#disabled" are the state pictures: exactly the one for the current state
// is visible. A key may be bound to it ("bind_key"), which presses it like
// the pointer does. Its text goes to the descendant text node "#text".
class Button : public Node {
public:
    // The skin keys load reads beyond the node's.
    struct Keys {
        static constexpr SkinKey bind_key{u"bind_key", SkinValueType::string,
                                          SkinKeyword::key_name};
        static constexpr SkinKey text{u"text", SkinValueType::string};
        static constexpr std::array all{bind_key, text};
    };

    void load(Properties& properties, SkinRecord record) override;
    void on_enabled_changed(bool now_enabled) override;
    bool on_pointer_button(const PointerEvent& event) override;
    bool on_pointer_move(const PointerEvent& event) override;
    bool on_key(const KeyEvent& event) override;

    // Stores the text and shows it in "#text" when it differs.
    void set_text(const WString& new_text);
    // Held by the pointer or by the bound key.
    bool pressed() const { return pen_pressed || key_pressed; }
    // Shows the state node for the current state and hides the others.
    void update_state_nodes();

    ButtonListener* button_listener{nullptr};
    // Descendants, owned by the tree; null when the skin has none.
    Node* normal_node{nullptr};
    Node* pressed_node{nullptr};
    Node* disabled_node{nullptr};
    KeyCode bound_key{KeyCode::None};
    WString text;
    bool pen_pressed{false};
    bool key_pressed{false};
    Point last_position;

private:
    enum class PressSource { pointer, key };
    void press_update(bool was, bool cancelled, Point point, PressSource source);
};

}  // namespace skin
