/*
 * Gathers saved web links from every ".url" file below the favorites folder and from the first
 * link list file found under the application data folder. It sorts them by lower-case name and
 * serves them as rows of the shared finder list, with an alphabet ruler for jumping. show collects
 * afresh, fills the ruler and the row count, then pushes the form as modal. Choosing a row sends a
 * url_chosen event to the item store and closes the form, and a lock engaging while the form is
 * shown also closes it. The list recycles rows and only retitles them.
 */
#include "shell/favorites/FormFavorites.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/io/FileSearch.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "shell/favorites/FavoriteFiles.h"
#include "shell/favorites/FavoritesItem.h"
#include "shell/store/ItemStore.h"

namespace panemo {

namespace {

// The first character of the title the ruler goes by: the name's file name
// without its extension.
WString ruler_initial(const WString& name) {
    // to_upper lets the ruler match either case: "news" and "News" both give "N". An empty title
    // gives an empty string, which callers skip.
    return to_upper(file_title(name).substr(0, 1));
}

}  // namespace

FormFavorites::FormFavorites(Properties& properties)
    : Form(properties), ruler_(this, u"AlphabetRulerText") {
    lifecycle_.load_and_pump(properties);
}

void FormFavorites::reload_skin(Properties& properties) {
    // Rebinding replaces the node pointers. A form already on screen refills the ruler and the row
    // count from the kept entries_ without searching the disk again.
    nodes_.load(*this, properties, this, this, ruler_);
    if (shown_) {
        show_entries();
    }
}

WString FormFavorites::read_url_file(const WString& path) {
    return load_url_file(path);
}

void FormFavorites::read_link_list(const WString& path) {
    load_link_list(path, entries_);
}

void FormFavorites::collect() {
    // Starts empty, so each show rebuilds the list rather than adding to the last one.
    entries_.clear();
    FileSearchResult found;
    // The search is recursive (last argument true). Each match becomes an entry named by its
    // title, with the address read from the file.
    find_files(found, expand_path_macros(u"%favorites%"), u"*.url", u"*", true);
    for (const WString& file : found.files) {
        entries_.push_back({file_title(file), read_url_file(file)});
    }
    // The result object is reused, so its files are emptied; otherwise the second search's first
    // match could still be a ".url" file.
    found.files.clear();
    find_files(found, expand_path_macros(u"%appdata%"), u"opera6.adr", u"*", true);
    // Only the first link list file found is read, and its links are appended after the ".url"
    // entries.
    if (!found.files.empty()) {
        read_link_list(found.files.front());
    }
    // Each name is lowered once into a key, so the comparator does no lowering. Entries are moved
    // into the pairs and back, so entries_ keeps its size and every slot is overwritten. Example:
    // "Zoo", "apple", "Bank" become "apple", "Bank", "Zoo". Names equal apart from case can come
    // out in any order.
    std::vector<std::pair<WString, Entry>> keyed;
    keyed.reserve(entries_.size());
    for (Entry& entry : entries_) {
        keyed.emplace_back(to_lower(entry.name), std::move(entry));
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        entries_[i] = std::move(keyed[i].second);
    }
}

void FormFavorites::show_entries() {
    // Letters are appended in the sorted order and de-duplicated by append_distinct_letter. An
    // entry with an empty title adds no letter but still gets a row.
    std::vector<WString> letters;
    for (const Entry& entry : entries_) {
        if (const WString initial = ruler_initial(entry.name); !initial.empty()) {
            append_distinct_letter(letters, initial);
        }
    }
    ruler_.set_letters(letters);
    // Rows are then built on demand by create_item.
    nodes_.list->reset(static_cast<int>(entries_.size()));
}

void FormFavorites::show() {
    shown_ = true;
    // The hint may still show a letter from the last visit.
    nodes_.hint->set_visible(false);
    collect();
    show_entries();
    if (Application* app = Application::instance()) {
        // Without an application instance the links are collected, but the form is never made
        // modal.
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
    // Only a lock engaging closes the form; other refreshes leave the collected list as it is.
    if (shown_ && event.lock_engaged) {
        close();
    }
}

void FormFavorites::create_item(std::unique_ptr<ListItem>& out, VList* list, int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) {
        return;
    }
    const WString& name = entries_[static_cast<size_t>(index)].name;
    // A recycled row is only retitled; a new one loads its skin section.
    std::unique_ptr<FavoritesItem> row = list->reuse_row<FavoritesItem>();
    if (row) {
        row->show(name);
    } else {
        row = std::make_unique<FavoritesItem>(skin_properties(), name);
    }
    out = std::move(row);
}

void FormFavorites::on_select(VList*, const int& index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) {
        return;
    }
    const Entry& entry = entries_[static_cast<size_t>(index)];
    ShellEvent event;
    // The entry's name goes in path and its address in name. FormMain joins them as path, a
    // "|||||" separator and name for the url icon.
    event.url_chosen = true;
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
    // Ruler events that come from any other ruler are ignored.
    if (ruler != &ruler_) {
        return;
    }
    // The hint follows the finger even when no entry starts with the letter, and in that case the
    // list stays where it is.
    nodes_.show_letter(choice);
    // Jumps to the first entry with that initial, which the sort makes the first of its group.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (ruler_initial(entries_[i].name) == choice.letter) {
            nodes_.list->scroll_to(static_cast<int>(i));
            return;
        }
    }
}

}  // namespace panemo
