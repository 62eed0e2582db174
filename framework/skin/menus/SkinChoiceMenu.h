#pragma once

#include <vector>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/choice/SkinChoice.h"
#include "framework/skin/menus/MenuItem.h"
#include "framework/skin/screens/SkinReloadForm.h"

namespace skin {

class LanguageTable;
class Properties;

// The "Skin" and "Language" levels of an options menu, for the owner's
// fill_menu.
//
// The level's own name fills items with one row per skin or language (the
// one in use checked) and a last "Cancel" row of the given kind, and gives
// false: the menu shows the rows as a deeper level. A row's command
// ("Skin#" or "Language#" + name) makes the choice: true means it loaded
// and was recorded, and the caller makes every screen reload. Any other
// command is not these levels' and gives false with items untouched.
bool on_skin_menu_command(Properties& properties, WStringView program_name, WStringView command,
                          std::vector<MenuItem>& items, WStringView cancel_kind);
bool on_language_menu_command(LanguageTable& table, WStringView program_name, WStringView command,
                              std::vector<MenuItem>& items, WStringView cancel_kind);

// What a menu name meant to the skin and language levels.
enum class SkinChoiceResult {
    // Not a name of these levels: the owner goes on with its own.
    not_handled,
    // A level's rows were appended.
    level_filled,
    // A row was chosen but nothing changed (already in use, or it did not
    // load); the menu closes.
    unchanged,
    // A new skin or language is in use; the skin-reload form is pushed.
    skin_loaded,
    language_loaded,
};

// Both levels wired for an owner that uses the skin's Properties as its
// language table, as the programs do. The owner keeps one as a member,
// offers the rows at its root level and hands every chosen name on.
class SkinChoiceMenu {
public:
    // Rows of the Cancel entries use cancel_kind ("MenuElementCancel").
    SkinChoiceMenu(Properties& properties, WString program_name, WString cancel_kind);

    // Append the row "Language" or "Skin" (the menu's row kind) when there is
    // more than one file to choose from; false when nothing was appended.
    static bool offer_language_row(std::vector<MenuItem>& items);
    static bool offer_skin_row(std::vector<MenuItem>& items);

    // Gives name to the language level, then to the skin level. After a
    // choice that loaded, every screen reloads from the next frame through
    // the skin-reload form.
    SkinChoiceResult on_menu_command(WStringView name, std::vector<MenuItem>& items);

    SkinReloadForm& reload_form() { return reload_form_; }

private:
    Properties& properties_;
    WString program_name_;
    WString cancel_kind_;
    SkinReloadForm reload_form_;
};

}  // namespace skin
