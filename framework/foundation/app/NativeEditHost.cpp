/*
 * Keeps one native edit window matched to the node that text entry is open for, and shares host
 * input between that window and the program. set_node picks the node and create builds the edit
 * over the node's rectangle. update then keeps the rectangle and text in line, and on a change of
 * node also the colours, caret and mask. on_command carries the edit's change notification back to
 * the node. A press that starts inside the edit is followed by its moves and its release wherever
 * they land; keys and typing reach the edit only while it has the focus.
 */
#include "framework/foundation/app/NativeEditHost.h"

#include <algorithm>

#include "framework/platform/window_messages/Message.h"
#include "framework/platform/window_messages/MessageNumbers.h"

namespace foundation {

using namespace platform;

NativeEditClient* NativeEditHost::set_node(NativeEditClient* node) {
    NativeEditClient* previous = node_;
    node_ = node;
    return previous;
}

// A node must be set before this is called: node_ is read without a check.
void NativeEditHost::create(MessageQueue& queue, WindowHandle parent, int dpi_scale) {
    const auto r = node_->edit_rect();
    edit_ = std::make_unique<NativeEdit>();
    // The scale passed is 1 << dpi_scale, at least 1: dpi_scale 0, 1 and 2 give 1, 2 and 4.
    edit_->create(queue, parent, {r.x, r.y, r.width, r.height},
                  node_->multi_line() ? EditLines::multi : EditLines::single,
                  std::max(1, 1 << dpi_scale));
    edit_->set_focus(true);
}

// Does nothing before create; once the edit exists, a node must be set, since node_ is read
// without a check.
void NativeEditHost::update(const NativeEditClient* previous) {
    if (!edit_) {
        return;
    }
    NativeEditClient* node = node_;
    const auto r = node->edit_rect();
    const EditRect rect{r.x, r.y, r.width, r.height};
    const EditRect& current = edit_->rect();
    if (current.x != rect.x || current.y != rect.y || current.width != rect.width ||
        current.height != rect.height) {
        // The move happens only when some side differs, so an unchanged node costs no move.
        edit_->move(rect);
    }
    // Without a node the change notification of the new text goes nowhere.
    node_ = nullptr;
    const WString text = NativeEdit::from_control_text(node->edit_text());
    // Both sides are in the text() form, so the control is rewritten only on a real difference,
    // not one in carriage returns alone.
    if (this->text() != text) {
        edit_->set_text(NativeEdit::to_control_text(text));
    }
    // The node is restored only after set_text, so a change notification raised inside that call
    // finds node_ null in on_command.
    node_ = node;
    if (node != previous) {
        const auto fg = node->text_colour();
        const auto bg = node->background_colour();
        edit_->set_colours({fg.red, fg.green, fg.blue}, {bg.red, bg.green, bg.blue});
        // The caret goes to the end of the control's text: for 5 units the selection is (5, 5).
        const int length = static_cast<int>(edit_->text().size());
        edit_->set_selection(length, length);
        edit_->set_password_char(node->password() ? u'*' : 0);
    }
}

WString NativeEditHost::text() const {
    return edit_ ? NativeEdit::from_control_text(edit_->text()) : WString();
}

void NativeEditHost::on_command(uintptr_t wparam, intptr_t lparam) {
    // Only EN_CHANGE from this edit window's own handle, while a node is set, is passed on.
    if (high_word(wparam) == EN_CHANGE && node_ && edit_ &&
        static_cast<WindowHandle>(lparam) == edit_->handle()) {
        node_->set_edit_text(text());
    }
}

bool NativeEditHost::on_pointer_down(Point at) {
    // pressed_ keeps the edit's claim on this press, so later moves and the release go to it even
    // outside its rectangle.
    if (edit_ && edit_->rect().contains(at)) {
        pressed_ = true;
        edit_->on_pointer_down(at);
        return true;
    }
    // A press outside takes the focus away and returns false, so HostInput posts it to the
    // program.
    if (edit_) {
        edit_->set_focus(false);
    }
    return false;
}

bool NativeEditHost::on_pointer_move(Point at) {
    if (edit_ && pressed_) {
        edit_->on_pointer_move(at);
        return true;
    }
    return false;
}

bool NativeEditHost::on_pointer_up(Point at) {
    if (edit_ && pressed_) {
        // Clearing here ends the claim: the next move outside the edit goes to the program again.
        pressed_ = false;
        edit_->on_pointer_up(at);
        return true;
    }
    return false;
}

bool NativeEditHost::on_key(int virtual_key, bool down) {
    // Evaluated in order: no edit or no focus means false without asking the edit.
    return edit_ && edit_->has_focus() && edit_->on_key(virtual_key, down);
}

bool NativeEditHost::on_char(char16_t unit) {
    return edit_ && edit_->has_focus() && edit_->on_char(unit);
}

void NativeEditHost::draw(const Canvas& canvas) const {
    if (edit_) {
        edit_->draw(canvas);
    }
}

}  // namespace foundation
