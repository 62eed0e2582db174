/*
 * Binds one menu row to the item at its index. It reloads the skin section only when the section
 * name changes, then sets text, separator and check. It rebinds the four optional buttons, which
 * route their clicks back to the menu's open.
 */
#include "framework/skin/menus/MenuRow.h"

#include <algorithm>

#include "framework/skin/elements/Button.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/tree/Binding.h"

namespace skin {

namespace {

constexpr const char16_t* kButtonIds[] = {u"About", u"Help", u"Minimize", u"Exit"};

void show_if_present(Node& row, const WString& id, bool shown) {
    if (Node* node = row.find_child(id)) {
        node->set_visible(shown);
    }
}

}  // namespace

MenuRow::MenuRow(SoftkeyMenu& menu) : menu_(menu) {}

void MenuRow::bind(VList*, const int& row_index, bool) {
    const std::vector<MenuItem>& items = menu_.items();
    // The list may ask for an index beyond the items; the row is then left as it is.
    if (row_index < 0 || row_index >= static_cast<int>(items.size())) {
        return;
    }
    const MenuItem& item = items[row_index];
    WString section = item.kind.empty() ? menu_.row_kind() : item.kind;
    if (!item.enabled) {
        section += u"Disabled";
    }
    Properties& properties = menu_.skin_properties();
    // Keeps the current nodes when the section is unchanged. A new section replaces them, so the
    // old button pointers are dropped first.
    if (section != loaded_section_) {
        buttons_ = {};
        if (!load_from_skin(properties, section)) {
            // Clearing the name makes the next bind try the load again rather than treat the
            // failed section as loaded.
            loaded_section_.clear();
            throw_node_not_found_in_skin(section);
        }
        loaded_section_ = section;
    }
    // The button bar row has no label of its own to show.
    if (item.name != kButtonBarName) {
        set_text_by_id(u"#text", item.text.empty() ? properties.translate(item.name) : item.text);
    }
    show_if_present(*this, u"separator", item.separator);
    show_if_present(*this, u"checked", item.checked);
    // kButtonIds and buttons_ share their order. Each slot is cleared before binding, so no
    // pointer from an earlier section survives.
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i] = nullptr;
        bind_child(buttons_[i], *this, kButtonIds[i], this);
    }
    // Only a row with all four buttons is unselectable; three buttons still leave it selectable.
    selectable = !std::all_of(buttons_.begin(), buttons_.end(),
                              [](const Button* button) { return button != nullptr; });
}

void MenuRow::on_click(Button* button, const ClickEvent&) {
    // Copies: opening a level may delete this row and its buttons.
    const WString name = button->id;
    const WString text = button->text;
    menu_.open(name, text, false);
}

}  // namespace skin
