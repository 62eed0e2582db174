/*
 * Wires a hint label, an edit and an optional clear button found among the node's descendants, and
 * keeps their visibility in step with whether the edit is empty.
 */
#include "framework/skin/elements/LabelEdit.h"

#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Edit.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"

namespace skin {

void LabelEdit::load(Properties& properties, SkinRecord record) {
    Node::load(properties, record);
    text = properties.translate(properties.get_string(record, Keys::text, WString()));
    // These are cleared first, so a load that throws leaves no pointer to children from an earlier
    // load.
    edit = nullptr;
    label = nullptr;
    clear = nullptr;

    Edit* found_edit = nullptr;
    if (!find_child_as(found_edit, *this, u"#edit")) {
        throw_node_not_found(id, u"#edit");
    }
    edit = found_edit;
    edit->edit_listener = this;
    edit->listener = this;

    Text* found_label = nullptr;
    if (!find_child_as(found_label, *this, u"#text")) {
        throw_node_not_found(id, u"#text");
    }
    label = found_label;
    label->listener = nullptr;
    label->set_text(text);

    // The clear button is optional; find_child_as fills clear directly.
    if (find_child_as(clear, *this, u"clear")) {
        clear->button_listener = this;
    }
    show_hint();
}

void LabelEdit::show_hint() {
    const bool empty = edit->get_text().empty();
    label->set_visible(empty);
    if (clear) {
        clear->set_visible(!empty);
    }
}

void LabelEdit::on_change(Edit* changed) {
    if (changed == edit) {
        show_hint();
    }
    // The owner hears of the change after the hint has been updated.
    if (edit_listener) {
        edit_listener->on_change(changed);
    }
}

void LabelEdit::on_click(Button* button, const ClickEvent&) {
    if (button == clear) {
        // Edit::set_text reports a real change to this node through on_change, which swaps the
        // button for the hint.
        edit->set_text(WString());
    }
}

}  // namespace skin
