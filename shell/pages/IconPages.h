#pragma once

#include <memory>
#include <vector>

#include "shell/PanemoNamespace.h"

namespace foundation {
class ByteWriter;
}

namespace panemo {

class PageItem;

// The slots of the home screen's icon pages: each page's slots in reading
// order; an empty slot is the drop placeholder, or one that was added
// without an icon. A page holds at most `per_page` slots: one that
// overflows passes its last slot on to the first later page with room.
class IconPages {
public:
    using Page = std::vector<std::unique_ptr<PageItem>>;

    IconPages();
    ~IconPages();

    int count() const { return static_cast<int>(pages_.size()); }
    void clear();
    void add_page();
    // Each page's slots, in page order.
    std::vector<Page>& pages() { return pages_; }
    const std::vector<Page>& pages() const { return pages_; }

    // 0 for a page that does not exist.
    int icon_count(int page) const;
    // The icon in a slot; null for an empty slot or one that does not exist.
    PageItem* icon_at(int page, int index) const;
    // Inserts the slot into the page before `index`, creating pages up to
    // it; nothing goes past the end of a full last page of `max_pages`.
    void insert(int page, int index, std::unique_ptr<PageItem> icon, int per_page, int max_pages);
    // Takes a slot out (the later ones move up): its icon, null for an
    // empty one. A slot that does not exist is left alone.
    std::unique_ptr<PageItem> take(int page, int cell);
    // Passes each page's surplus on to later pages; nothing moves back.
    void spread(int per_page);
    // Drops the empty slots.
    void compact();
    template <typename Visit>
    void for_each_icon(const Visit& visit) {
        for (Page& page : pages_) {
            for (auto& icon : page) {
                if (icon) {
                    visit(*icon);
                }
            }
        }
    }
    // Writes the count of icons and each icon's record, page by page.
    bool save(ByteWriter& writer) const;

private:
    // Moves the page's last slot to the end of the first page from `from`
    // on that has room, or to a new page.
    void pass_on_last(size_t page, size_t from, int per_page);

    std::vector<Page> pages_;
};

}  // namespace panemo
