/*
 * Keeps the home screen's slots as pages of owned icon pointers, where null marks an empty slot.
 * insert, pass_on_last and spread keep each page within per_page. They push each surplus slot to
 * the first page with room, adding pages as needed. take and compact only remove, so pages can
 * fall below per_page and are never refilled from later pages. save counts and writes only the
 * non-null slots.
 */
#include "shell/pages/IconPages.h"

#include <algorithm>

#include "framework/foundation/io/RecordEncoding.h"
#include "shell/pages/PageItem.h"

namespace panemo {

IconPages::IconPages() = default;

IconPages::~IconPages() = default;

void IconPages::clear() {
    pages_.clear();
}

void IconPages::add_page() {
    pages_.emplace_back();
}

int IconPages::icon_count(int page) const {
    if (page < 0 || page >= count()) {
        return 0;
    }
    return static_cast<int>(pages_[static_cast<size_t>(page)].size());
}

PageItem* IconPages::icon_at(int page, int index) const {
    if (index < 0 || index >= icon_count(page)) {
        return nullptr;
    }
    return pages_[static_cast<size_t>(page)][static_cast<size_t>(index)].get();
}

void IconPages::insert(int page, int index, std::unique_ptr<PageItem> icon, int per_page,
                       int max_pages) {
    page = std::max(page, 0);
    // Pages up to the target are created even when the insert then stops early.
    while (count() <= page) {
        pages_.emplace_back();
    }
    // The end of a full last page: there is nowhere further to go.
    if (page == max_pages - 1 && index == per_page) {
        return;
    }
    Page& slots = pages_[static_cast<size_t>(page)];
    // An index past the end appends the slot.
    index = std::clamp(index, 0, static_cast<int>(slots.size()));
    slots.insert(slots.begin() + index, std::move(icon));
    if (static_cast<int>(slots.size()) > per_page) {
        // The search starts at page 0. If page 1 overflows to 10 while page 0 holds 8, the surplus
        // slot lands at the end of page 0.
        pass_on_last(static_cast<size_t>(page), 0, per_page);
    }
}

void IconPages::pass_on_last(size_t page, size_t from, int per_page) {
    std::unique_ptr<PageItem> last = std::move(pages_[page].back());
    pages_[page].pop_back();
    size_t to = from;
    // The page just trimmed holds exactly per_page, so it is skipped as well.
    while (to < pages_.size() && static_cast<int>(pages_[to].size()) >= per_page) {
        ++to;
    }
    if (to == pages_.size()) {
        pages_.emplace_back();
    }
    pages_[to].push_back(std::move(last));
}

std::unique_ptr<PageItem> IconPages::take(int page, int cell) {
    if (page < 0 || page >= count() || cell < 0 || cell >= icon_count(page)) {
        return nullptr;
    }
    Page& slots = pages_[static_cast<size_t>(page)];
    std::unique_ptr<PageItem> icon = std::move(slots[static_cast<size_t>(cell)]);
    slots.erase(slots.begin() + cell);
    return icon;
}

void IconPages::spread(int per_page) {
    for (size_t i = 0; i < pages_.size(); ++i) {
        while (static_cast<int>(pages_[i].size()) > per_page) {
            // Searching from i + 1 means the surplus only moves forward, and a page may give
            // several slots.
            pass_on_last(i, i + 1, per_page);
        }
    }
}

void IconPages::compact() {
    for (Page& page : pages_) {
        std::erase(page, nullptr);
    }
}

bool IconPages::save(ByteWriter& writer) const {
    int icons = 0;
    for (const Page& page : pages_) {
        icons += static_cast<int>(std::count_if(page.begin(), page.end(),
                                                [](const auto& icon) { return icon != nullptr; }));
    }
    // The count is written as a 4-byte integer, and each record is then saved with its page index.
    if (!write_int(writer, icons, 4)) {
        return false;
    }
    for (size_t p = 0; p < pages_.size(); ++p) {
        for (const auto& icon : pages_[p]) {
            if (icon && !icon->save(writer, static_cast<int>(p))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace panemo
