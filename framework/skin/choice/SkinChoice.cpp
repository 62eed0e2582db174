/*
 * Finds, loads and records the user's skin and language. The start-up loaders try the registry's
 * name first, then fixed fallbacks, then each file the folder scan lists, stopping at the first
 * that loads. The choose functions load one named file and write the registry only when it loads.
 * The menu builders sort the listed files and check the row whose title matches the loaded file,
 * ignoring case. The same key and path helpers build every path that is read, written or listed,
 * so they all agree.
 */
#include "framework/skin/choice/SkinChoice.h"

#include <algorithm>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/io/FileSearch.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/foundation/strings/LanguageNames.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/choice/SkinFileCollector.h"
#include "framework/skin/file/LanguageTable.h"
#include "framework/skin/file/Properties.h"

namespace skin {

namespace {

constexpr WStringView kAppPath = u"%app_path%";
constexpr WStringView kSkinFolder = u"/skins/bin";
constexpr WStringView kSkinPattern = u"*.skin";
constexpr WStringView kLanguagePattern = u"*.lng";
// A folder pattern that names no folder, so a search lists only the folder
// it starts in.
constexpr WStringView kNoFolders = u"do_not_search";

WString program_key(WStringView program_name) {
    return u"HKEY_CURRENT_USER\\Software\\Ostrel\\" + WString(program_name);
}

// For example, base "%app_path%" and name "blue" give "%app_path%/skins/bin/blue.skin".
WString skin_path(WStringView base, WStringView name) {
    return WString(base) + WString(kSkinFolder) + u"/" + WString(name) + u".skin";
}

// Languages sit directly in the program folder, so "english" gives "%app_path%/english.lng".
WString language_path(WStringView name) {
    return WString(kAppPath) + u"/" + WString(name) + u".lng";
}

WString skin_folder(WStringView base) {
    return WString(base) + WString(kSkinFolder);
}

// Whether two device paths name one file: the device's file system expands
// macros, takes either separator, skips doubled ones and ignores letter case,
// so a skin start-up found by another spelling of its path is still the one
// in use, as the menu's check mark says.
bool same_file(WStringView a, WStringView b) {
    // Expands, switches to forward slashes and upper-cases before comparing, so
    // "%app_path%\Skins\\bin\a.skin" and "%app_path%/skins/bin/A.skin" normalise alike.
    auto normal = [](WStringView path) {
        WString out;
        for (const WChar c : to_upper(to_forward_slashes(expand_path(path)))) {
            // A slash is kept only when the last kept character is not one, so "a//b" becomes
            // "a/b"; a leading slash survives.
            if (c != u'/' || out.empty() || out.back() != u'/') {
                out += c;
            }
        }
        return out;
    };
    return normal(a) == normal(b);
}

template <typename Load>
bool load_first(const std::vector<WString>& paths, Load load) {
    // Stops at the first path whose load returns true; an empty list gives false.
    return std::any_of(paths.begin(), paths.end(), load);
}

std::vector<WString> sorted(std::vector<WString> paths) {
    // Code unit order, case-sensitive: the menu's order does not depend on
    // the file system's.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

bool load_skin_choice(Properties& properties, WStringView program_name, WStringView base_folder) {
    WString name;
    // The read's result is not checked: whatever name then holds is tried first, and a path that
    // fails to load just falls through.
    registry_read_string(program_key(program_name), u"Skin", name);
    // An empty base folder means the program's own folder.
    const WString base = base_folder.empty() ? WString(kAppPath) : WString(base_folder);
    // Read once so that every candidate loads against the same screen.
    const ScreenInfo screen = get_screen_info();
    auto load = [&](const WString& path) { return properties.load_skin(path, screen); };
    // The short-circuit keeps the first skin that loads; nothing here writes the registry, so the
    // stored choice is tried again at the next start.
    return load(skin_path(base, name)) || load(skin_path(base, u"default")) ||
           load_first(list_skin_files(skin_folder(base)), load);
}

bool load_language_choice(LanguageTable& table, WStringView program_name) {
    WString name;
    registry_read_string(program_key(program_name), u"Language", name);
    auto load = [&](const WString& path) { return table.load(path); };
    // Order: stored choice, the name language_name() gives, "english", then any .lng in the
    // program folder, which is always "%app_path%".
    return load(language_path(name)) || load(language_path(language_name())) ||
           load(language_path(u"english")) || load_first(list_language_files(kAppPath), load);
}

bool has_skin_choice() {
    // Counts only choosable skins under the program's own folder with the default profile, not the
    // base folder load_skin_choice may use.
    return list_skin_files(skin_folder(kAppPath)).size() > 1;
}

bool has_language_choice() {
    return list_language_files(kAppPath).size() > 1;
}

bool choose_skin(Properties& properties, WStringView program_name, WStringView name) {
    const WString path = skin_path(kAppPath, name);
    // Choosing the loaded skin neither reloads it nor rewrites the registry; a failed load returns
    // before the write, so the old skin and stored name stay.
    if (same_file(path, properties.skin_path()) || !properties.load_skin(path, get_screen_info())) {
        return false;
    }
    registry_write_string(program_key(program_name), u"Skin", name);
    return true;
}

bool choose_language(LanguageTable& table, WStringView program_name, WStringView name) {
    const WString path = language_path(name);
    // Compared with the loaded table's path, as for skins.
    if (same_file(path, table.path) || !table.load(path)) {
        return false;
    }
    registry_write_string(program_key(program_name), u"Language", name);
    return true;
}

std::vector<WString> list_skin_files(WStringView folder, const ProgramProfile& profile) {
    // Splash skins are dropped, and today skins too unless the profile lists them, as each file is
    // reported.
    SkinFileCollector collector(profile.lists_today_skins);
    find_files(collector, folder, kSkinPattern, kNoFolders, false);
    return std::move(collector.files);
}

std::vector<WString> list_language_files(WStringView folder) {
    FileSearchResult result;
    // Unlike skins, every .lng file found is a choice.
    find_files(result, folder, kLanguagePattern, kNoFolders, false);
    return std::move(result.files);
}

std::vector<ChoiceEntry> skin_menu_entries(const Properties& properties,
                                           const ProgramProfile& profile) {
    // Upper-cased titles, so a skin loaded from "Blue.skin" checks the row for "blue.skin".
    const WString current = to_upper(file_title(properties.skin_path()));
    std::vector<ChoiceEntry> entries;
    for (const WString& path : sorted(list_skin_files(skin_folder(kAppPath), profile))) {
        const WString title = file_title(path);
        ChoiceEntry entry;
        entry.name = WString(kSkinCommandPrefix) + title;
        if (profile.translates_skin_names) {
            // Looked up by the row's command, such as "Skin#blue", with the file title as
            // fallback.
            entry.text = properties.get(entry.name, title);
        }
        entry.checked = to_upper(title) == current;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<ChoiceEntry> language_menu_entries(const LanguageTable& table) {
    const WString current = to_upper(file_title(table.path));
    std::vector<ChoiceEntry> entries;
    for (const WString& path : sorted(list_language_files(kAppPath))) {
        const WString title = file_title(path);
        // Fields in order: command, label (always the file title) and checked.
        entries.push_back(
            {WString(kLanguageCommandPrefix) + title, title, to_upper(title) == current});
    }
    return entries;
}

}  // namespace skin
