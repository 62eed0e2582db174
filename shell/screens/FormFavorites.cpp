/*
 * Gathers web links for the favorites screen. show collects every .url file under the favorites
 * folder, plus the blocks of the first link list file found under the application data folder. It
 * sorts them by lower-case name, then fills the alphabet ruler and the list. Rows are built on
 * demand from entries_, and choosing one posts url_chosen to the item store and closes the modal
 * screen. A ruler letter scrolls to the first entry with that initial, and a skin reload rebinds
 * the nodes and, while shown, refills ruler and list.
 */
#include "shell/screens/FormFavorites.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/io/File.h"
#include "framework/foundation/io/FileSearch.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/foundation/strings/Utf8.h"
#include "framework/foundation/system/Paths.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "shell/screens/FavoritesItem.h"
#include "shell/store/ItemStore.h"

namespace {

// The whole file as UTF-8 text; nothing when it cannot be opened.
bool read_utf8_file(const WString& path, WString& text) {
    File file(path, 0);
    if (!file.is_open()) {
        return false;
    }
    // A short or failed read shrinks the text to what was read, down to nothing; an empty file
    // skips the read.
    std::string bytes(file.size(), '\0');
    const int got = bytes.empty() ? 0 : file.read(bytes.data(), static_cast<int>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::max(got, 0)));
    text = utf8_to_wide(bytes.data(), bytes.size());
    return true;
}

// The text from `from` to the end of its line, without the line end: an
// address passed on with a carriage return names no page.
WString rest_of_line(const WString& text, size_t from) {
    const size_t end = text.find(u'\n', from);
    WString line = text.substr(from, end == WString::npos ? WString::npos : end - from);
    // Trailing line ends are cut, so from "ab\r\n" the line is "ab".
    while (!line.empty() && (line.back() == u'\r' || line.back() == u'\n')) {
        line.pop_back();
    }
    return line;
}

// The first character of the title the ruler goes by: the name's file name
// without its extension.
WString ruler_initial(const WString& name) {
    // An empty title gives an empty initial, which the ruler skips.
    return to_upper(file_title(name).substr(0, 1));
}

}  // namespace

FormFavorites::FormFavorites(Properties& properties)
    : Form(properties), ruler_(this, u"AlphabetRulerText") {
    reload_skin(properties);
    if (Application* app = Application::instance()) {
        app->pump_messages();
    }
}

FormFavorites::~FormFavorites() {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, false);
    }
}

void FormFavorites::reload_skin(Properties& properties) {
    nodes_.load(*this, properties, this, this, ruler_);
    // Only a screen that is up refills its ruler and list after a reload.
    if (shown_) {
        show_entries();
    }
}

WString FormFavorites::read_url_file(const WString& path) {
    WString text;
    if (!read_utf8_file(path, text)) {
        return WString();
    }
    constexpr WStringView kUrl = u"URL=";
    const size_t at = text.find(kUrl);
    // Only the first "URL=" counts; without one the address is empty, but collect still lists the
    // file.
    return at == WString::npos ? WString() : rest_of_line(text, at + kUrl.size());
}

void FormFavorites::read_link_list(const WString& path) {
    WString text;
    if (!read_utf8_file(path, text)) {
        return;
    }
    constexpr WStringView kBlock = u"#URL";
    constexpr WStringView kName = u"NAME==";
    constexpr WStringView kUrl = u"URL==";
    // A block's name and address are its own: one without them is skipped,
    // never given the next block's address.
    for (size_t at = text.find(kBlock); at != WString::npos;) {
        const size_t next = text.find(kBlock, at + kBlock.size());
        const size_t end = next == WString::npos ? text.size() : next;
        const size_t name = text.find(kName, at);
        // The name is looked for from the block's start and the address after the name. A hit past
        // the block's end, or none at all (npos), fails the end test and skips the block.
        const size_t url = name < end ? text.find(kUrl, name) : WString::npos;
        if (url < end) {
            entries_.push_back(
                {rest_of_line(text, name + kName.size()), rest_of_line(text, url + kUrl.size())});
        }
        at = next;
    }
}

void FormFavorites::collect() {
    entries_.clear();
    FileSearchResult found;
    find_files(found, expand_path_macros(u"%favorites%"), u"*.url", u"*", true);
    for (const WString& file : found.files) {
        entries_.push_back({file_title(file), read_url_file(file)});
    }
    found.files.clear();
    // Only the first matching list file is read.
    find_files(found, expand_path_macros(u"%appdata%"), u"opera6.adr", u"*", true);
    if (!found.files.empty()) {
        read_link_list(found.files.front());
    }
    std::vector<std::pair<WString, Entry>> keyed;
    keyed.reserve(entries_.size());
    for (Entry& entry : entries_) {
        keyed.emplace_back(to_lower(entry.name), std::move(entry));
    }
    // The sort is not stable, so entries with equal lower-case names may come in any order.
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        entries_[i] = std::move(keyed[i].second);
    }
}

void FormFavorites::show_entries() {
    std::vector<WString> letters;
    for (const Entry& entry : entries_) {
        // Letters are offered in entry order, which is the sorted order of the names.
        if (const WString initial = ruler_initial(entry.name); !initial.empty()) {
            append_distinct_letter(letters, initial);
        }
    }
    ruler_.set_letters(letters);
    nodes_.list->reset(static_cast<int>(entries_.size()));
}

void FormFavorites::show() {
    shown_ = true;
    nodes_.hint->set_visible(false);
    collect();
    show_entries();
    if (Application* app = Application::instance()) {
        app->add_modal_form(this, false, true);
    }
}

void FormFavorites::close() {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
    shown_ = false;
}

void FormFavorites::on_document_refresh(const ShellEvent& event) {
    // Lock closes the screen only while it is up.
    if (shown_ && event.lock_engaged) {
        close();
    }
}

void FormFavorites::create_item(std::unique_ptr<ListItem>& out, VList*, int index) {
    if (index >= 0 && index < static_cast<int>(entries_.size())) {
        // A new row is made for each index in range; any other index gets none.
        out = std::make_unique<FavoritesItem>(skin_properties(),
                                              entries_[static_cast<size_t>(index)].name);
    }
}

void FormFavorites::on_select(VList*, const int& index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) {
        return;
    }
    const Entry& entry = entries_[static_cast<size_t>(index)];
    ShellEvent event;
    event.url_chosen = true;
    // The event carries the entry's name in path and its address in name.
    event.path = entry.name;
    event.name = entry.url;
    if (ItemStore* store = ItemStore::instance()) {
        store->notify(event);
    }
    close();
}

void FormFavorites::on_click(Button* button, const ClickEvent&) {
    if (button == nodes_.back) {
        close();
    }
}

void FormFavorites::on_letter(AlphabetRuler* ruler, const RulerChoice& choice) {
    if (ruler != &ruler_) {
        return;
    }
    nodes_.show_letter(choice);
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Without a matching entry the letter is still shown, but the list does not move.
        if (ruler_initial(entries_[i].name) == choice.letter) {
            nodes_.list->scroll_to(static_cast<int>(i));
            return;
        }
    }
}
