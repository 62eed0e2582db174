#pragma once

#include <vector>

#include "framework/foundation/program/ProgramProfile.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

class LanguageTable;
class Properties;

// The skin and the language the user chose. Each program keeps them as the
// string values "Skin" and "Language" (file titles) in its own registry key,
// "HKEY_CURRENT_USER\Software\Ostrel\" + program name. Skins are
// "<base>/skins/bin/<name>.skin" (base "%app_path%" unless given), languages
// "%app_path%/<name>.lng". The registry only ever names a choice that
// loaded: fallbacks at start leave it alone, and a choice that fails to load
// is not written.
//
// A true result from choose_skin or choose_language means the skin or the
// language texts were replaced but no screen shows them yet: the caller then
// pushes the skin-reload form, which calls Properties::send_reload_skin from
// the next frame so that every SkinListener reloads outside the menu code
// that made the choice.

// Loads a skin at start: the registry's choice, else "default", else the
// first choosable skin of the folder that loads. False when none loads.
bool load_skin_choice(Properties& properties, WStringView program_name,
                      WStringView base_folder = {});
// Loads a language at start: the registry's choice, else the device's
// language, else "english", else the first language file of the program's
// folder that loads. False when none loads.
bool load_language_choice(LanguageTable& table, WStringView program_name);

// Whether there is more than one skin to choose from, so a "Skin" menu row
// is worth offering.
bool has_skin_choice();
// Whether the program's folder holds more than one language file.
bool has_language_choice();

// Loads the skin "%app_path%/skins/bin/<name>.skin" unless it is the one
// loaded now, and only then records the choice. False when nothing changed
// (already current, or the skin does not load: the old one stays).
bool choose_skin(Properties& properties, WStringView program_name, WStringView name);
// The same for the language file "%app_path%/<name>.lng".
bool choose_language(LanguageTable& table, WStringView program_name, WStringView name);

// The choosable skin files of a folder (without its subfolders), in the
// order the file search reports them.
std::vector<WString> list_skin_files(WStringView folder,
                                     const ProgramProfile& profile = program_profile());
// The language files of a folder, in the order the file search reports them.
std::vector<WString> list_language_files(WStringView folder);

// One row of the "Skin" or "Language" menu level.
struct ChoiceEntry {
    // The command the row sends back: "Skin#" or "Language#" + file title.
    WString name;
    // The label; empty means the menu shows the translation of name.
    WString text;
    // The skin or language loaded now (file titles compared ignoring case).
    bool checked{false};
};

// The rows of the "Skin" level: the program's choosable skins sorted by
// path. A profile that translates skin names labels a row with the
// language's text for its name when there is one, else the file title;
// otherwise the label is left to the menu's translation of the name.
std::vector<ChoiceEntry> skin_menu_entries(const Properties& properties,
                                           const ProgramProfile& profile = program_profile());
// The rows of the "Language" level: the program's language files sorted by
// path, each labelled with its file title.
std::vector<ChoiceEntry> language_menu_entries(const LanguageTable& table);

// The menu names that open the levels, and the prefixes of the commands
// their rows send.
inline constexpr WStringView kSkinMenuName = u"Skin";
inline constexpr WStringView kSkinCommandPrefix = u"Skin#";
inline constexpr WStringView kLanguageMenuName = u"Language";
inline constexpr WStringView kLanguageCommandPrefix = u"Language#";

}  // namespace skin
