#pragma once

#include <memory>
#include <vector>

#include "framework/skin/tree/Node.h"

class ByteWriter;
class PageItem;

// The element kind "icon_page": the home screen's icons on a horizontal
// strip of pages, each a grid of equal cells filled in reading order, with
// page dots, scrolling that follows the finger and snaps or flings to a
// page, and an edit mode (hold half a second) in which icons wobble, can be
// dragged to another cell or page and deleted.
class MultiIcon : public Node {
public:
    MultiIcon();
    ~MultiIcon() override;

    void set_grid(int columns, int rows, int per_page);
    void set_bottom_visible(bool visible);
    // Inserts the icon (null: an empty slot) into the page before slot
    // index, creating pages up to it; a page that overflows passes its last
    // slot on.
    void add_icon(int page, int index, std::unique_ptr<PageItem> icon);
    int icon_count(int page) const;
    int page_count() const;
    int current_page() const;
    int page_position() const;
    bool is_drag_mode() const;
    void set_page(int page);
    void stop_drag_mode();
    bool force_drop();
    // Writes the count of icons and each icon's record, page by page.
    bool save(ByteWriter& writer);
    // The icon in a slot; null for an empty slot or one that does not exist.
    PageItem* icon_at(int page, int index) const;
};
