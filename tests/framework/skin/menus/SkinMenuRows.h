#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/platform/text/Unicode.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/menus/SkinChoiceMenu.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/menus/SoftkeyMenuListener.h"
#include "framework/skin/tree/Binding.h"
#include "framework/skin/tree/Node.h"

namespace skin {

// One row of a menu level as the user sees it: the row's drawn text and its
// tick.
struct ShownRow {
    WString text;
    bool checked{false};

    bool operator==(const ShownRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ShownRow& row) {
    return out << platform::utf16_to_utf8(row.text) << (row.checked ? " (checked)" : "");
}

// Opens the "Skin" level of a program's options menu, built from the
// program's own skin and language in properties and under its profile, and
// reads back what each row shows. Needs the program's Application.
inline std::vector<ShownRow> shown_skin_rows(Properties& properties, WStringView program_name) {
    class Owner : public SoftkeyMenuListener {
    public:
        Owner(Properties& properties, WStringView program_name)
            : choice(properties, WString(program_name), u"MenuElementCancel") {}
        void fill_menu(void*, const WString& name, WString&,
                       std::vector<MenuItem>& items) override {
            choice.on_menu_command(name, items);
        }
        SkinChoiceMenu choice;
    };
    Owner owner(properties, program_name);
    SoftkeyMenu menu(nullptr, properties, &owner, u"Menu", u"MenuElement");
    menu.open(u"Skin", u"", true);
    std::vector<ShownRow> rows;
    for (int index = 0; index < static_cast<int>(menu.items().size()); ++index) {
        std::unique_ptr<ListItem> row;
        menu.create_item(row, menu.list(), index);
        if (!row) {
            ADD_FAILURE() << "no row " << index;
            continue;
        }
        row->index = index;
        row->bind(menu.list(), index, true);
        const Text* text = nullptr;
        const Node* tick = row->find_child(u"checked");
        rows.push_back({find_child_as(text, *row, u"#text") ? text->text : u"<no text>",
                        tick && tick->visible});
    }
    return rows;
}

}  // namespace skin
