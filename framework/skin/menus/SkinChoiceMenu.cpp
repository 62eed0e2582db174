/*
 * Adds the skin and language choice levels to a soft-key menu. A level's name appends one row per
 * entry plus a Cancel row. A prefixed command passes the rest of the name to choose_skin or
 * choose_language. SkinChoiceMenu tries the language level first, then the skin level. It starts
 * the reload form after a choice that loaded, and classifies every other name by how items
 * changed.
 */
#include "framework/skin/menus/SkinChoiceMenu.h"

#include <utility>

#include "framework/skin/file/LanguageTable.h"
#include "framework/skin/file/Properties.h"

namespace skin {

namespace {

// The entry's text is copied as given. The Cancel row's text is empty, so the row shows the
// language table's text for its name.
void append_choice_rows(const std::vector<ChoiceEntry>& entries, std::vector<MenuItem>& items,
                        WStringView cancel_kind) {
    for (const ChoiceEntry& entry : entries) {
        MenuItem item(entry.name, entry.text);
        item.checked = entry.checked;
        items.push_back(std::move(item));
    }
    MenuItem cancel(u"Cancel", u"");
    cancel.kind = WString(cancel_kind);
    items.push_back(std::move(cancel));
}

}  // namespace

bool on_skin_menu_command(Properties& properties, WStringView program_name, WStringView command,
                          std::vector<MenuItem>& items, WStringView cancel_kind) {
    // Returns false even after filling, so the caller shows the rows as a deeper level rather than
    // treating the name as a choice.
    if (command == kSkinMenuName) {
        append_choice_rows(skin_menu_entries(properties), items, cancel_kind);
        return false;
    }
    if (!command.starts_with(kSkinCommandPrefix)) {
        return false;
    }
    // Only the part after the prefix names the skin.
    return choose_skin(properties, program_name, command.substr(kSkinCommandPrefix.size()));
}

bool on_language_menu_command(LanguageTable& table, WStringView program_name, WStringView command,
                              std::vector<MenuItem>& items, WStringView cancel_kind) {
    if (command == kLanguageMenuName) {
        append_choice_rows(language_menu_entries(table), items, cancel_kind);
        return false;
    }
    if (!command.starts_with(kLanguageCommandPrefix)) {
        return false;
    }
    return choose_language(table, program_name, command.substr(kLanguageCommandPrefix.size()));
}

SkinChoiceMenu::SkinChoiceMenu(Properties& properties, WString program_name, WString cancel_kind)
    : properties_(properties),
      program_name_(std::move(program_name)),
      cancel_kind_(std::move(cancel_kind)),
      reload_form_(properties) {}

// Static: whether to offer the row depends only on has_language_choice.
bool SkinChoiceMenu::offer_language_row(std::vector<MenuItem>& items) {
    if (!has_language_choice()) {
        return false;
    }
    items.emplace_back(WString(kLanguageMenuName), u"");
    return true;
}

bool SkinChoiceMenu::offer_skin_row(std::vector<MenuItem>& items) {
    if (!has_skin_choice()) {
        return false;
    }
    items.emplace_back(WString(kSkinMenuName), u"");
    return true;
}

// Growth in items is how a filled level is told apart from a name neither level knew.
SkinChoiceResult SkinChoiceMenu::on_menu_command(WStringView name, std::vector<MenuItem>& items) {
    const size_t before = items.size();
    if (on_language_menu_command(properties_, program_name_, name, items, cancel_kind_)) {
        reload_form_.start();
        return SkinChoiceResult::language_loaded;
    }
    if (on_skin_menu_command(properties_, program_name_, name, items, cancel_kind_)) {
        reload_form_.start();
        return SkinChoiceResult::skin_loaded;
    }
    if (items.size() != before) {
        return SkinChoiceResult::level_filled;
    }
    // A prefixed command that returned false was a choice that changed nothing, so the menu closes
    // rather than passing the name on to the owner.
    if (name.starts_with(kSkinCommandPrefix) || name.starts_with(kLanguageCommandPrefix)) {
        return SkinChoiceResult::unchanged;
    }
    return SkinChoiceResult::not_handled;
}

}  // namespace skin
