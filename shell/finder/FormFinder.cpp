/*
 * Browses the file system one folder at a time for the shared finder list. open_folder lists a
 * folder's direct children into collector_, sorts the folders and the files each by lower-case
 * path, rebuilds the ruler letters and resets the row count. Rows run as the up row (only below
 * the root), then the folders, then the files, and create_item, on_select and on_letter all map
 * indices in that order through up_rows(). Choosing a folder or the up row opens it in place,
 * while choosing a file sends a file_chosen event and closes the form. folder_ outlives closing,
 * so show reopens there or at its nearest existing parent.
 */
#include "shell/finder/FormFinder.h"

#include <algorithm>
#include <utility>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/io/FileInfo.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "shell/finder/FinderFileItem.h"
#include "shell/finder/FinderFolderItem.h"
#include "shell/finder/FinderUpItem.h"
#include "shell/store/ItemStore.h"

namespace panemo {

namespace {

// The up row's letter on the ruler.
constexpr WStringView kUpLetter = u".";

// Sorts paths by their lower-case form, each lowered once.
void sort_by_lower_case(std::vector<WString>& paths) {
    // Pairs sort by lower-case key first and by the original path when keys tie, so "A.txt" and
    // "a.txt" always come in the same order.
    std::vector<std::pair<WString, WString>> keyed;
    keyed.reserve(paths.size());
    for (WString& path : paths) {
        keyed.emplace_back(to_lower(path), std::move(path));
    }
    std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < keyed.size(); ++i) {
        paths[i] = std::move(keyed[i].second);
    }
}

// The first character of the path's title, empty for an empty title.
WString title_initial(const WString& path) {
    // substr(0, 1) on an empty title gives an empty string.
    return file_title(path).substr(0, 1);
}

}  // namespace

FormFinder::FormFinder(Properties& properties)
    : Form(properties), ruler_(this, u"AlphabetRulerText") {
    lifecycle_.load_and_pump(properties);
}

void FormFinder::reload_skin(Properties& properties) {
    nodes_.load(*this, properties, this, this, ruler_);
    if (shown_) {
        open_folder(folder_);
    }
}

bool FormFinder::is_root(WStringView path) {
    // The empty path and either separator alone count as the root.
    return path.empty() || path == u"/" || path == u"\\";
}

WString FormFinder::nearest_existing_folder(WString path) {
    // The root ends the walk whatever it reports: its parent is itself.
    while (!is_root(path) && !FileInfo(path).exists()) {
        // Steps up one level at a time until a folder exists or the root is reached.
        path = parent_directory(path);
    }
    return path;
}

void FormFinder::show() {
    shown_ = true;
    // The kept folder may have been removed since the form was last shown.
    open_folder(nearest_existing_folder(folder_));
    if (Application* app = Application::instance()) {
        app->add_modal_form(this, false, true);
    }
}

void FormFinder::close() {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
    shown_ = false;
}

int FormFinder::row_count() const {
    return up_rows() + static_cast<int>(collector_.folders.size() + collector_.files.size());
}

void FormFinder::open_folder(const WString& path) {
    // Both lists are cleared first, so the new folder's listing does not mix with the last one.
    collector_.files.clear();
    collector_.folders.clear();
    nodes_.hint->set_visible(false);
    // false means no recursion: only the folder's direct children are listed.
    find_files(collector_, path, u"*", u"*", false);
    folder_ = path;
    // at_root_ is set before up_rows() is used for the letters and the row count below.
    at_root_ = is_root(path);
    sort_by_lower_case(collector_.folders);
    sort_by_lower_case(collector_.files);

    // Folders give upper-case letters and files lower-case ones, so a folder "Music" and a file
    // "music.mp3" give "M" and "m", and on_letter can tell which group to search. The up row's "."
    // comes first.
    std::vector<WString> letters;
    if (!at_root_) {
        letters.emplace_back(kUpLetter);
    }
    for (const WString& folder : collector_.folders) {
        if (const WString initial = title_initial(folder); !initial.empty()) {
            append_distinct_letter(letters, to_upper(initial));
        }
    }
    for (const WString& file : collector_.files) {
        if (const WString initial = title_initial(file); !initial.empty()) {
            append_distinct_letter(letters, to_lower(initial));
        }
    }
    ruler_.set_letters(letters);
    // Example: below the root, with 3 folders and 5 files, the count is 1 + 3 + 5 = 9.
    nodes_.list->reset(row_count());
}

void FormFinder::on_document_refresh(const ShellEvent& event) {
    if (!shown_) {
        return;
    }
    // A lock closes the form. A file refresh lists the folder again, falling back to a parent if
    // the folder has gone.
    if (event.lock_engaged) {
        close();
    } else if (event.refresh_files) {
        open_folder(nearest_existing_folder(folder_));
    }
}

void FormFinder::create_item(std::unique_ptr<ListItem>& out, VList* list, int index) {
    // Indices outside the rows leave out empty.
    if (index < 0 || index >= row_count()) {
        return;
    }
    Properties& properties = skin_properties();
    const size_t folders = collector_.folders.size();
    // Example with 1 up row and 3 folders: index 0 is the up row, index 2 gives at 1 and
    // folders[1], and index 5 gives at 4 and files[4 - 3] = files[1].
    if (index < up_rows()) {
        // The up row's text is fixed, so a reused one needs no update.
        out = list->reuse_row<FinderUpItem>();
        if (!out) {
            out = std::make_unique<FinderUpItem>(properties);
        }
    } else if (const size_t at = static_cast<size_t>(index - up_rows()); at < folders) {
        std::unique_ptr<FinderFolderItem> row = list->reuse_row<FinderFolderItem>();
        if (row) {
            row->show(collector_.folders[at]);
        } else {
            row = std::make_unique<FinderFolderItem>(properties, collector_.folders[at]);
        }
        out = std::move(row);
    } else {
        const WString& file = collector_.files[at - folders];
        std::unique_ptr<FinderFileItem> row = list->reuse_row<FinderFileItem>();
        if (row) {
            row->show(file);
        } else {
            row = std::make_unique<FinderFileItem>(properties, file);
        }
        out = std::move(row);
    }
}

void FormFinder::on_select(VList*, const int& index) {
    if (index < 0 || index >= row_count()) {
        return;
    }
    const size_t folders = collector_.folders.size();
    if (index < up_rows()) {
        // The up row exists only off the root, so this always steps to a parent.
        open_folder(parent_directory(folder_));
        return;
    }
    const size_t at = static_cast<size_t>(index - up_rows());
    if (at < folders) {
        // A copy: opening the folder empties the listing it stands in.
        const WString chosen = collector_.folders[at];
        open_folder(chosen);
        return;
    }
    ShellEvent event;
    event.file_chosen = true;
    // The chosen file's full path becomes the new icon's path in FormMain.
    event.path = collector_.files[at - folders];
    if (ItemStore* store = ItemStore::instance()) {
        store->notify(event);
    }
    close();
}

void FormFinder::on_click(Button* button, const ClickEvent&) {
    if (button == nodes_.back) {
        close();
    }
}

void FormFinder::on_letter(AlphabetRuler* ruler, const RulerChoice& choice) {
    if (ruler != &ruler_) {
        return;
    }
    nodes_.show_letter(choice);
    // "." is handled first. It is a letter only off the root, so a "." at the root falls through
    // to the groups.
    if (!at_root_ && choice.letter == kUpLetter) {
        nodes_.list->scroll_to(0);
        return;
    }
    const std::vector<WString>& folders = collector_.folders;
    for (size_t i = 0; i < folders.size(); ++i) {
        // Folders are compared upper-case and files lower-case, as open_folder built the letters.
        // A letter with no match leaves the list where it is.
        if (to_upper(title_initial(folders[i])) == choice.letter) {
            nodes_.list->scroll_to(up_rows() + static_cast<int>(i));
            return;
        }
    }
    const std::vector<WString>& files = collector_.files;
    for (size_t i = 0; i < files.size(); ++i) {
        if (to_lower(title_initial(files[i])) == choice.letter) {
            // File rows come after the up row and every folder row.
            nodes_.list->scroll_to(up_rows() + static_cast<int>(folders.size() + i));
            return;
        }
    }
}

}  // namespace panemo
