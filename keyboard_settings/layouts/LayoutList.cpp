/*
 * Keeps the keyboard's layouts.ini in step with the menu's choices. listed_names reads the
 * layout_N values in number order, and every change rebuilds the whole list and rewrites it
 * through write_list. The active pair is taken from the first two listed names at construction and
 * may be cleared by remove or add. save writes the pair back first when the object is destroyed.
 * Installed layouts come from the *.txt files in the folder, not from the list.
 */
#include "keyboard_settings/layouts/LayoutList.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/FileSearch.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/strings/Numbers.h"
#include "framework/foundation/strings/Strings.h"
#include "keyboard_settings/settings/KeyValueFile.h"

namespace magniva {

namespace {

// Both the list entry written for a new list and the stem of the English file, "english.txt".
constexpr const WChar* kFirstLayout = u"english";

// The layout the keyboard starts with when none is set up: the English rows,
// exactly these four keys.
constexpr const WChar* kEnglishLayout =
    u"short en\n"
    u"line1 @qwertyuiop\n"
    u"line2 /asdfghjkl'\n"
    u"line3 !?zxcvbnm,.\n";
// A layout file counts as usable only when it has all of these keys; their values are not checked.
constexpr const WChar* kLayoutKeys[] = {u"short", u"line1", u"line2", u"line3"};

WString layout_path(WStringView file) {
    return WString(LayoutList::kFolder) + WString(file);
}

constexpr WStringView kListKeyPrefix = u"layout_";

// Index 3 gives "layout_3".
WString list_key(size_t index) {
    WString key(kListKeyPrefix);
    key += format_int(static_cast<int>(index)).wide();
    return key;
}

// N of a key "layout_N", written as the list writes it: decimal digits, no
// sign, no leading zero.
std::optional<uint64_t> list_index(WStringView key) {
    if (!key.starts_with(kListKeyPrefix)) {
        return std::nullopt;
    }
    key.remove_prefix(kListKeyPrefix.size());
    // At most 18 digits keeps index * 10 + digit inside uint64_t. Refusing leading zeros means no
    // two keys such as "layout_1" and "layout_01" share an index: "layout_0" gives 0, and
    // "layout_07" is skipped.
    if (key.empty() || key.size() > 18 || (key.size() > 1 && key[0] == u'0')) {
        return std::nullopt;
    }
    uint64_t index = 0;
    for (const WChar c : key) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        index = index * 10 + static_cast<uint64_t>(c - u'0');
    }
    return index;
}

// Ignores letter case, so "english" from the file matches "English" from the menu.
bool same_layout(WStringView a, WStringView b) {
    return to_lower(a) == to_lower(b);
}

bool is_complete_layout(const LanguageTable& layout) {
    return std::all_of(std::begin(kLayoutKeys), std::end(kLayoutKeys),
                       [&](const WChar* key) { return layout.entries.count(key) != 0; });
}

// Moves the first name equal to wanted from [at, end) to at; returns the
// position after the names placed so far.
size_t bring_forward(std::vector<WString>& names, size_t at, WStringView wanted) {
    const auto found = std::find(names.begin() + at, names.end(), wanted);
    if (found == names.end()) {
        return at;
    }
    // Rotating one step keeps the others in order: {Arabic, Deutch, English} at 0 with English
    // wanted becomes {English, Arabic, Deutch}.
    std::rotate(names.begin() + at, found, found + 1);
    return at + 1;
}

}  // namespace

// When the list is not understood, listed is empty and both active names stay empty.
LayoutList::LayoutList() {
    virtual_keys_.load(layout_path(u"virtual_keys/vk_keys.ini"));
    ensure_first_layout();
    std::vector<WString> listed;
    listed_names(listed);
    first_active_ = listed.size() > 0 ? listed[0] : WString();
    second_active_ = listed.size() > 1 ? listed[1] : WString();
}

LayoutList::~LayoutList() {
    save(false);
}

void LayoutList::ensure_first_layout() {
    // Only a list that is missing or empty is set up; one that was not
    // understood is left alone.
    LanguageTable list;
    if (!read_key_value_file(kListPath, list) || !list.entries.empty()) {
        return;
    }
    first_active_ = kFirstLayout;
    second_active_.clear();
    const WString english_path = layout_path(WString(kFirstLayout) + u".txt");
    LanguageTable english;
    // A user's own English rows stay as long as the keyboard can use them.
    if (read_key_value_file(english_path, english) && !is_complete_layout(english)) {
        // A missing english.txt reads as an empty table, which is incomplete, so it is created
        // here; one that is there but unreadable is left alone.
        rewrite_key_value_file(english_path, kEnglishLayout);
    }
    write_list({kFirstLayout});
}

bool LayoutList::listed_names(std::vector<WString>& names) {
    LanguageTable list;
    names.clear();
    if (!read_key_value_file(kListPath, list)) {
        return false;
    }
    // Every layout_N in the order of N, whatever gaps a hand edit left.
    std::vector<std::pair<uint64_t, const WString*>> numbered;
    for (const auto& [key, value] : list.entries) {
        if (const auto index = list_index(key)) {
            numbered.emplace_back(*index, &value);
        }
    }
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    names.reserve(numbered.size());
    for (const auto& entry : numbered) {
        names.push_back(*entry.second);
    }
    return true;
}

// Numbers the entries from 0 with no gaps: {english, deutch} gives
// "layout_0=english\nlayout_1=deutch\n", and an empty list writes only the byte-order mark.
bool LayoutList::write_list(const std::vector<WString>& names) {
    WString text;
    for (size_t i = 0; i < names.size(); ++i) {
        text += list_key(i);
        text += u'=';
        text += names[i];
        text += u'\n';
    }
    return rewrite_key_value_file(kListPath, text);
}

void LayoutList::save(bool second_last) {
    std::vector<WString> listed;
    if (!listed_names(listed)) {
        return;
    }
    std::vector<WString> names;
    // The names placed so far in lower case, so that each test is one look-up
    // and a long list is saved in linear time.
    std::unordered_set<WString> placed;
    // Skips empty names and later names that differ only in case, keeping the first spelling. With
    // second_last, first A, second B and a list {C, B, A}, the result is A, C, B.
    const auto put = [&](const WString& name) {
        if (!name.empty() && placed.insert(to_lower(name)).second) {
            names.push_back(name);
        }
    };
    put(first_active_);
    if (!second_last) {
        put(second_active_);
    }
    for (const WString& name : listed) {
        if (!second_last || !same_layout(name, second_active_)) {
            put(name);
        }
    }
    if (second_last) {
        put(second_active_);
    }
    const LogStreamRef log = log_stream();
    for (const WString& name : names) {
        log << name << "\n";
    }
    write_list(names);
}

bool LayoutList::names_without(WStringView name, std::vector<WString>& names) {
    std::vector<WString> listed;
    const bool understood = listed_names(listed);
    names.clear();
    for (WString& entry : listed) {
        if (!entry.empty() && !same_layout(entry, name)) {
            names.push_back(std::move(entry));
        }
    }
    // The active pair is cleared even when the list was not understood and nothing will be
    // written.
    if (same_layout(first_active_, name)) {
        first_active_.clear();
    }
    if (same_layout(second_active_, name)) {
        second_active_.clear();
    }
    return understood;
}

int LayoutList::remove(WStringView name) {
    std::vector<WString> names;
    if (names_without(name, names)) {
        write_list(names);
    }
    // Gives 0 when the list was not understood, since names is then empty.
    return static_cast<int>(names.size());
}

// Because name is first dropped, an existing entry moves to the end: {a, b, c} with "A" gives {b,
// c, A}.
void LayoutList::add(WStringView name) {
    std::vector<WString> names;
    if (!names_without(name, names)) {
        return;
    }
    if (!name.empty()) {
        names.emplace_back(name);
    }
    write_list(names);
}

void LayoutList::active_layouts(std::vector<WString>& out) const {
    std::vector<WString> listed;
    listed_names(listed);
    out.clear();
    for (const WString& name : listed) {
        out.push_back(display_name(name));
    }
}

void LayoutList::installed_layouts(std::vector<WString>& out) const {
    FileSearchResult found;
    find_files(found, kFolder, u"*.txt", WStringView(), false);
    std::vector<WString> names;
    for (const WString& path : found.files) {
        names.push_back(display_name(file_title(path)));
    }
    std::sort(names.begin(), names.end());
    // placed is 1 when English was found, else 0, so Deutch then comes first.
    const size_t placed = bring_forward(names, 0, u"English");
    bring_forward(names, placed, u"Deutch");
    out = std::move(names);
}

WString LayoutList::display_name(WStringView name) {
    WString display = to_lower(name);
    if (!display.empty()) {
        // Only the first code unit is upper-cased, so "gERMAN" gives "German".
        display[0] = to_upper(display.substr(0, 1))[0];
    }
    return display;
}

}  // namespace magniva
