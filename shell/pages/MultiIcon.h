#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/motion/VelocityTracker.h"
#include "framework/skin/tree/Node.h"
#include "shell/PanemoNamespace.h"
#include "shell/pages/IconPages.h"

namespace foundation {
class ByteWriter;
}
namespace skin {
class MultiNode;
class Text;
}  // namespace skin

namespace panemo {

class PageItem;

// The element kind "icon_page": the home screen's icons on a horizontal
// strip of pages, each a grid of equal cells filled in reading order, with
// page dots, scrolling that follows the finger and snaps or flings to a
// page, and an edit mode (hold half a second) in which icons wobble, can be
// dragged to another cell or page and deleted.
class MultiIcon : public Node {
public:
    // Pages that edit mode creates at most, and the number of dots.
    static constexpr int kMaxPages = 10;
    // Pages per second the strip moves toward its target.
    static constexpr double kScrollSpeed = 4.0;
    // Seconds a finger is held still before edit mode opens or an icon lifts.
    static constexpr double kHoldSeconds = 0.5;
    // Pixels per second an icon glides toward its cell or the finger.
    static constexpr double kGlideSpeed = 800.0;
    // Pixels from a side within which a dragged icon turns the page.
    static constexpr int kEdgeZone = 20;
    // A tap in edit mode shorter than this (ms) may delete.
    static constexpr int kDeleteTapMs = 500;

    MultiIcon();
    ~MultiIcon() override;

    // Binds the bottom panel and the ten dots; throws kelmon::NodeNotFound
    // for a missing one.
    void load(Properties& properties, SkinRecord record) override;
    void tick(double seconds) override;
    void draw_content(const Canvas& canvas, Point origin) override;
    bool on_pointer_move(const PointerEvent& event) override;
    bool on_pointer_button(const PointerEvent& event) override;

    // Each value is at least 1; a page holding more than per_page passes its
    // surplus on to later pages.
    void set_grid(int columns, int rows, int per_page);
    // Every icon stands in its cell at once, without gliding there: for a
    // grid changed while the pages were not seen.
    void settle_icons();
    void set_bottom_visible(bool visible);
    // Inserts the icon (null: an empty slot) into the page before slot
    // index, creating pages up to it; a page that overflows passes its last
    // slot on.
    void add_icon(int page, int index, std::unique_ptr<PageItem> icon);
    // Takes the icon out of its slot (the later ones move up) and hides it;
    // null when the slot holds none.
    std::unique_ptr<PageItem> remove_icon(int page, int cell);
    int icon_count(int page) const;
    int page_count() const;
    int current_page() const;
    int target_page() const;
    int page_position() const;
    bool is_drag_mode() const;
    void set_page(int page);
    void stop_drag_mode();
    bool force_drop();
    // Writes the count of icons and each icon's record, page by page.
    bool save(ByteWriter& writer);
    // The icon in a slot; null for an empty slot or one that does not exist.
    PageItem* icon_at(int page, int index) const;

    // The cell of the grid under a point in the container's coordinates,
    // clamped into the grid; it may lie beyond a page's last icon.
    int cell_at(Point point) const;
    // The scroll position in pages and where it is heading: page k is drawn
    // (k - position) container widths to the right.
    double position() const { return position_; }
    double target() const { return target_; }
    // The icon following the finger, in no page; null when none is.
    PageItem* dragged_icon() const { return dragged_.get(); }
    // Counts the drops and deletions of edit mode, so that the owner can
    // save the pages as soon as the user changed them.
    int arrangement_changes() const { return arrangement_changes_; }

private:
    using Page = IconPages::Page;

    void bind_dots();
    void enter_edit_mode();
    void lift_icon();
    // Glides every icon toward its place; true when any moved.
    bool glide_icons(double seconds);
    bool shown_icon_changed() const;
    void show_dots();
    // Draws a page's icon where the ring of pages puts it, clipped to it.
    void draw_icon(const Canvas& canvas, Point origin, PageItem& icon, double page_left, int phase,
                   int64_t strip) const;
    void drag_to(const PointerEvent& event);
    void swipe(const PointerEvent& event);
    // A release in edit mode soon after its press on a delete child: true
    // when it deleted an icon.
    bool delete_tapped(const PointerEvent& event);
    void snap_or_fling();
    // Where a dragged icon lands on the target page: the cell under the
    // finger, but not beyond the page's icons.
    int drop_index() const;
    void set_edit_mode_of_icons(bool on);
    // The event relative to the icon's place in the container.
    PointerEvent relative_to(const PageItem& icon, const PointerEvent& event) const;
    Point container_point(Point point) const { return {point.x - x, point.y - y}; }
    // The index of a page in 0 .. count - 1 for a scroll value (wrapping).
    int wrapped_page(double value) const;
    // make_dirty, and the line in the log while logging is on.
    void mark_dirty(const char* line);

    IconPages pages_;
    // The icon the current press went to (browse mode); a page owns it.
    PageItem* pressed_{nullptr};
    // The icon lifted out of its page, following the finger.
    std::unique_ptr<PageItem> dragged_;
    int arrangement_changes_{0};
    std::array<MultiNode*, kMaxPages> dot_states_{};
    Node* bottom_panel_{nullptr};
    std::array<Text*, kMaxPages> dot_texts_{};
    std::array<Node*, kMaxPages> dots_{};
    bool drag_mode_{false};
    // Whether reaching a side may turn the page (again).
    bool edge_armed_{true};
    // Frames ticked: the wobble's phase.
    int frame_{0};
    int columns_{4};
    int rows_{5};
    int per_page_{18};
    int max_pages_{kMaxPages};
    double position_{0.0};
    double target_{0.0};
    VelocityTracker tracker_;
    // A press in edit mode waiting for its release: a delete tap.
    bool tap_armed_{false};
    PointerEvent tap_press_;
    // The skin's border_max: the band the bottom panel takes while shown.
    Point bottom_border_;
    bool bottom_visible_{true};
};

}  // namespace panemo
