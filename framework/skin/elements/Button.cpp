/*
 * Drives a skin button from pointer and bound-key input. Each handler sets its own held flag.
 * press_update then compares pressed() before and after: on a change it tells the listener and
 * swaps the state picture, and it reports a click when a press ends uncancelled inside the button.
 * load binds the state children and the key, then pushes the text into the freshly loaded
 * children.
 */
#include "framework/skin/elements/Button.h"

#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"

namespace skin {

namespace {

// A state node belongs to the button: nobody else hears of its placement.
Node* state_node(Node& button, const WString& id) {
    Node* found = button.find_child(id);
    if (found) {
        found->listener = nullptr;
    }
    return found;
}

}  // namespace

void Button::load(Properties& properties, SkinRecord record) {
    Node::load(properties, record);
    normal_node = state_node(*this, u"#normal");
    pressed_node = state_node(*this, u"#pressed");
    disabled_node = state_node(*this, u"#disabled");
    // Reset first so that a skin without bind_key keeps no key from an earlier load.
    bound_key = KeyCode::None;
    parse_key_name(properties.get_string(record, Keys::bind_key, WString()), bound_key);
    WString new_text = properties.get_string(record, Keys::text, WString());
    // An empty text is not translated, so it stays empty.
    if (!new_text.empty()) {
        new_text = properties.translate(new_text);
    }
    if (new_text == text && !text.empty()) {
        // The children are new: they have not seen the text yet.
        set_text_by_id(u"#text", text);
    }
    set_text(new_text);
    update_state_nodes();
}

void Button::set_text(const WString& new_text) {
    if (new_text == text) {
        return;
    }
    text = new_text;
    set_text_by_id(u"#text", text);
}

void Button::update_state_nodes() {
    Node* target = normal_node;
    if (!effectively_enabled()) {
        // Disabled wins over pressed: a disabled button held down shows "#disabled".
        target = disabled_node;
    } else if (pressed()) {
        target = pressed_node;
    }
    // A state with no picture shows "#normal"; if that is missing too, every present picture is
    // hidden.
    if (!target) {
        target = normal_node;
    }
    for (Node* node : {normal_node, pressed_node, disabled_node}) {
        if (node) {
            node->set_visible(node == target);
        }
    }
}

void Button::on_enabled_changed(bool now_enabled) {
    Node::on_enabled_changed(now_enabled);
    update_state_nodes();
}

bool Button::on_pointer_button(const PointerEvent& event) {
    const bool was = pressed();
    const Point point{event.x, event.y};
    // Only events with reserved zero change the held flag and the drag origin; the others still
    // reach the drag report and press_update.
    if (event.reserved == 0) {
        pen_pressed = event.pressed;
        last_position = point;
    }
    // The press itself reports a drag at the press point with zero deltas, so a listener sees the
    // position before any move.
    if (pen_pressed && button_listener) {
        DragEvent drag;
        drag.x = event.x;
        drag.y = event.y;
        button_listener->on_drag(this, drag);
    }
    press_update(was, event.cancelled, point, PressSource::pointer);
    return true;
}

bool Button::on_pointer_move(const PointerEvent& event) {
    if (!pen_pressed) {
        return false;
    }
    DragEvent drag;
    drag.x = event.x;
    drag.y = event.y;
    // For example, last (10,10) and pointer (14,12) give dx 4, dy 2; with keep_x 1 the origin
    // becomes (13,12), so the next delta carries that 1 again.
    drag.dx = event.x - last_position.x;
    drag.dy = event.y - last_position.y;
    if (button_listener) {
        button_listener->on_drag(this, drag);
    }
    last_position = Point{event.x - drag.keep_x, event.y - drag.keep_y};
    return true;
}

bool Button::on_key(const KeyEvent& event) {
    if (bound_key == KeyCode::None || event.code != bound_key) {
        return false;
    }
    const bool was = pressed();
    key_pressed = event.down;
    // A key press reports the button's centre as its position.
    press_update(was, false, Point{x + width / 2, y + height / 2}, PressSource::key);
    return true;
}

void Button::press_update(bool was, bool cancelled, Point point, PressSource source) {
    if (!effectively_enabled()) {
        // A disabled button reports its press changes as cancelled, so it never clicks.
        cancelled = true;
    }
    const bool now = pressed();
    if (now != was) {
        if (button_listener) {
            button_listener->on_press_changed(this, PressEvent{point.x, point.y, cancelled});
        }
        update_state_nodes();
    }
    // A click needs a press that was held, is now released and was not cancelled.
    if (!was || now || cancelled) {
        return;
    }
    // A pointer released outside the button is no click.
    if (source == PressSource::pointer && !contains(point)) {
        return;
    }
    if (button_listener) {
        button_listener->on_click(this, ClickEvent{point.x, point.y});
    }
}

}  // namespace skin
