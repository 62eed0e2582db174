#pragma once

#include <utility>
#include <vector>

#include "framework/skin/SkinChoice.h"

class LanguageTable;
class Properties;

// The "Skin" and "Language" levels of an options menu, for the owner's
// fill_menu. They are written over the menu's row type so that they do not
// depend on the menu itself: Item needs a constructor taking (name, text)
// and the fields checked and kind, as the soft-key menu's rows have.
//
// The level's own name fills items with one row per skin or language and a
// last "Cancel" row of the given kind, and gives false: the menu shows the
// rows as a submenu. A row's command ("Skin#" or "Language#" + name) makes
// the choice; true means it loaded and the caller pushes the skin-reload
// form. Any other command is not these levels' and gives false.

template <typename Item>
void append_choice_rows(const std::vector<ChoiceEntry>& entries, std::vector<Item>& items,
                        WStringView cancel_kind) {
    for (const ChoiceEntry& entry : entries) {
        Item item(entry.name, entry.text);
        item.checked = entry.checked;
        items.push_back(std::move(item));
    }
    Item cancel(u"Cancel", u"");
    cancel.kind = WString(cancel_kind);
    items.push_back(std::move(cancel));
}

template <typename Item>
bool on_skin_menu_command(Properties& properties, WStringView program_name, WStringView command,
                          std::vector<Item>& items, WStringView cancel_kind) {
    if (command == kSkinMenuName) {
        append_choice_rows(skin_menu_entries(properties), items, cancel_kind);
        return false;
    }
    if (!command.starts_with(kSkinCommandPrefix)) {
        return false;
    }
    return choose_skin(properties, program_name, command.substr(kSkinCommandPrefix.size()));
}

template <typename Item>
bool on_language_menu_command(LanguageTable& table, WStringView program_name, WStringView command,
                              std::vector<Item>& items, WStringView cancel_kind) {
    if (command == kLanguageMenuName) {
        append_choice_rows(language_menu_entries(table), items, cancel_kind);
        return false;
    }
    if (!command.starts_with(kLanguageCommandPrefix)) {
        return false;
    }
    return choose_language(table, program_name, command.substr(kLanguageCommandPrefix.size()));
}
