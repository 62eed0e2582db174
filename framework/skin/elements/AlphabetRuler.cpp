#include "framework/skin/elements/AlphabetRuler.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/VerticalTable.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"

namespace skin {

AlphabetRuler::AlphabetRuler(AlphabetRulerListener* owner_listener, WString section)
    : letter_section(std::move(section)), owner(owner_listener) {}

void AlphabetRuler::load(Node& root, Properties& skin_properties) {
    // The nodes of an earlier load went with the tree they belonged to.
    letter_nodes.clear();
    ruler_button = nullptr;
    second_button = nullptr;
    table = nullptr;
    properties = &skin_properties;
    if (!bind_child(ruler_button, root, u"ruler_button", this)) {
        throw_node_not_found(root.id, u"ruler_button");
    }
    bind_child(second_button, root, u"ruler_button2", this);
    bind_child_or_throw(table, root, u"ruler_table", this);
    Text scratch;
    scratch.load_from_skin(skin_properties, letter_section);
    letter_height = scratch.height_range().preferred;
}

void AlphabetRuler::set_letters(const std::vector<WString>& new_letters) {
    letters = new_letters;
    layout_strip();
}

void AlphabetRuler::layout_strip() {
    if (!table || !ruler_button) {
        return;
    }
    const int count = shown_count();
    resize_letter_nodes(count);
    const int64_t total = static_cast<int64_t>(letters.size());
    for (int i = 0; i < count; ++i) {
        // When not every letter fits, an even spread of them is shown.
        letter_nodes[i]->set_text(letters[static_cast<size_t>(total * i / count)]);
    }
    relayout_table();
}

void AlphabetRuler::relayout_table() {
    // The table is placed again where it stands. Going up through the tree
    // instead would have the ruler button laid out again, which lays the
    // strip out again, every frame. Added or removed letter nodes have
    // already asked their ancestors for a layout.
    table->layout_pending = true;
    table->set_x(table->x, table->width);
    table->set_y(table->y, table->height);
    table->make_dirty();
}

int AlphabetRuler::shown_count() const {
    if (letter_height < 1) {
        return 0;
    }
    const int available =
        std::max(ruler_button->height - table->border_min.y - table->border_max.y, 0);
    return std::min(static_cast<int>(letters.size()), available / letter_height);
}

void AlphabetRuler::resize_letter_nodes(int count) {
    while (static_cast<int>(letter_nodes.size()) > count) {
        // A node deleted on its own leaves its parent, which owned it.
        delete letter_nodes.back();
        letter_nodes.pop_back();
    }
    while (static_cast<int>(letter_nodes.size()) < count) {
        auto node = std::make_unique<Text>();
        node->load_from_skin(*properties, letter_section);
        letter_nodes.push_back(node.get());
        table->insert_child_with_ratio(std::move(node), static_cast<int>(table->children.size()),
                                       1);
    }
}

bool AlphabetRuler::letter_at(Point pointer, int& out) const {
    if (letter_nodes.empty() || !table || table->height < 1 || letters.empty()) {
        return false;
    }
    const int64_t total = static_cast<int64_t>(letters.size());
    const int64_t scaled = total * (pointer.y - table->y);
    // Rounded down also above the table, where the product is negative.
    int64_t index = scaled / table->height;
    if (scaled % table->height != 0 && scaled < 0) {
        --index;
    }
    out = static_cast<int>(std::clamp<int64_t>(index, 0, total - 1));
    return true;
}

void AlphabetRuler::report(Point pointer, bool held, bool pressed) {
    int index = 0;
    if (!owner || !letter_at(pointer, index)) {
        return;
    }
    owner->on_letter(this, RulerChoice{index, letters[static_cast<size_t>(index)], held, pressed});
}

void AlphabetRuler::on_click(Button* /*button*/, const ClickEvent& /*event*/) {}

void AlphabetRuler::on_press_changed(Button* button, const PressEvent& event) {
    // A gesture given up (the pointer lost, the button disabled) carries no
    // position worth anything: it chooses no letter.
    if (event.cancelled || !button) {
        return;
    }
    // The button's state has already changed, so it is the event's state too.
    report(Point{event.x, event.y}, button->pressed(), button->pressed());
}

void AlphabetRuler::on_drag(Button* /*button*/, DragEvent& event) {
    report(Point{event.x, event.y}, true, false);
}

void AlphabetRuler::on_layout_y(Node* node, int /*height*/) {
    if (node && node == ruler_button) {
        layout_strip();
    }
}

void append_distinct_letter(std::vector<WString>& letters, const WString& letter) {
    if (letters.empty() || letters.back() != letter) {
        letters.push_back(letter);
    }
}

}  // namespace skin
