#pragma once

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/input/InputEvents.h"
#include "framework/foundation/pixel_ops/PixelOp.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "framework/skin/elements/vlist/VListHighlight.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/elements/vlist/VListSpareRows.h"
#include "framework/skin/elements/vlist/VListState.h"
#include "framework/skin/tree/Node.h"

namespace skin {

// A vertical, finger-scrolled list ("vlist") whose rows its provider makes on
// demand. Only the rows that cover the viewport exist (plus rows still
// shrinking away); rows scrolled out are destroyed, or, when the provider
// reuses rows, kept aside and bound again to the rows that come in, so that
// scrolling makes no row once a screenful exists. The list follows the
// finger, keeps moving after a flick, brakes, springs back beyond either end,
// and lets inserted or removed rows grow or shrink while the anchor row keeps
// its place. A keyboard highlight glides over the rows on Up and Down.
//
// Rows are not children of the list node: the list places them at (0, 0)
// with its own width, draws them at their place and sends them events in
// row-relative coordinates.
class VList : public Node, private VListRowWork {
public:
    // The skin keys load reads beyond the node's.
    struct Keys {
        static constexpr SkinKey scroll_border_min{u"scroll_border_min", SkinValueType::point};
        static constexpr SkinKey scroll_border_max{u"scroll_border_max", SkinValueType::point};
        static constexpr SkinKey locked{u"locked", SkinValueType::integer};
        static constexpr SkinKey grow{u"grow", SkinValueType::integer};
        static constexpr SkinKey highlight{u"highlight", SkinValueType::picture};
        static constexpr SkinKey highlight_alpha{u"highlight_alpha", SkinValueType::integer};
        static constexpr std::array all{scroll_border_min, scroll_border_max, locked, grow,
                                        highlight,         highlight_alpha};
    };

    // One materialised row and the height it occupies in the list.
    using Row = VListState::Row;

    VList();
    ~VList() override;

    // Stores the provider, resets with the current count and clears the
    // selected index. Screens then reset with their row count.
    void set_provider(VListItemProvider* new_provider);
    // Drops every row and starts over at the top with count rows.
    void reset(int new_count);
    // Starts over with the row index at the top (ignored while a row is
    // pressed).
    void scroll_to(int index);
    // Binds the materialised row of that index again.
    void refresh_item(int index);
    // Binds every materialised row again (changed texts and checks show at
    // once).
    void rebind_all();
    // One row fewer; a materialised row of that index shrinks away.
    void remove_item(int index);
    // One row more at index, growing in. Only a program whose profile lets
    // lists insert rows does; elsewhere the call is ignored and returns false.
    bool insert_item(int index);
    // For a scroll bar: the visible part of the content as fractions of the
    // whole, start in 0..1 and end in start..1; (0, 1) without visible rows.
    void scroll_fraction(double& start, double& end) const;
    // Where the pointer lies down the node, from 0 (its top) to 1 (its
    // bottom); 0 for a node less than a pixel high.
    static double pointer_fraction(const Node& node, const PointerEvent& event) {
        return node.height < 1 ? 0.0 : static_cast<double>(event.y - node.y) / node.height;
    }

    // Keyboard highlight geometry over the materialised selectable rows, in
    // the list's coordinates (the root's).
    // (first, last) selectable rows at least partly inside the viewport;
    // (-1, -1) when none.
    std::pair<int, int> visible_rows() const { return VListHighlight::visible_rows(*this); }
    // (top of the first, bottom of the last) of visible_rows.
    std::pair<int, int> visible_extent() const { return VListHighlight::visible_extent(*this); }
    // Top and height of the highlight at a fractional index; false without
    // selectable rows (top and height untouched).
    bool position_of(double index, double& top, double& row_height) const {
        return VListHighlight::position_of(*this, index, top, row_height);
    }
    // The fractional index at a y; -1.0 without selectable rows.
    double index_at(double position) const { return VListHighlight::index_at(*this, position); }
    // The first selectable row after position (forward) or the last one
    // before it; position rounded when there is none.
    int next_selectable(double position, bool forward) const {
        return VListHighlight::next_selectable(*this, position, forward);
    }

    void load(Properties& properties, SkinRecord record) override;
    void on_visible_changed(bool now_visible) override;
    void tick(double seconds) override;
    void draw_content(const Canvas& canvas, Point origin) override;
    void layout_x() override;
    void layout_y() override;
    void measure_height(Range& range) override;
    bool on_pointer_move(const PointerEvent& event) override;
    bool on_pointer_button(const PointerEvent& event) override;
    bool on_key(const KeyEvent& event) override;

    int count() const { return state_.count; }
    double scroll_position() const { return state_.scroll_position; }
    double velocity() const { return state_.velocity; }
    int row_above() const { return state_.row_above; }
    int row_after() const { return state_.row_after; }
    int materialised_height() const { return state_.materialised_height; }
    int target_height() const { return state_.target_height; }
    const std::vector<Row>& rows() const { return state_.rows; }
    // The materialised row bound to index, or null.
    ListItem* item_at(int index) const;
    // For the provider's create_item: a row the list kept when it left the
    // view, of exactly the class Row, to bind to the new index instead of
    // making one; null when none is kept. The list binds it as it binds a
    // row bound before (fresh false).
    template <typename Row>
    std::unique_ptr<Row> reuse_row() {
        return std::unique_ptr<Row>(static_cast<Row*>(take_spare(typeid(Row)).release()));
    }
    // The rows kept for reuse.
    size_t spare_rows() const { return spares_.size(); }
    ListItem* pressed_row() const { return state_.pressed_row; }
    VListItemProvider* provider() const { return provider_; }
    double highlight_position() const { return state_.highlight_position; }
    double highlight_speed() const { return state_.highlight_speed; }
    bool top_reached() const { return state_.top_reached(); }
    bool end_reached() const { return state_.end_reached(); }
    // How far below its top the list keeps rows: its own height. A list
    // that grows with its rows keeps them down to the usable screen's
    // height as well, so that its measure sees as much of its content as
    // the screen could show; rows beyond its own box are not drawn, and
    // the content scrolls within the box (its ends are the box's borders).
    double viewport_height() const;
    // Where the content lies against the ends of the list's own box: how
    // far the first row lies below the top border, and how far content of
    // that height ends above the bottom border.
    double top_overshoot() const;
    double bottom_gap(int content_height) const;

    // Skin keys.
    int scroll_border_min{0};
    int scroll_border_max{0};
    // Read from the skin; nothing in the list depends on it.
    bool locked{false};
    // The list's height follows its content (see measure_height).
    bool grow{false};
    // Set by the screen, not the skin: the list reads toward its end (a
    // conversation's messages, the newest last). When its box gets lower
    // while it shows both its ends, its last row keeps its place; other
    // lists keep their first row there.
    bool keeps_end{false};
    Picture highlight;
    // How the highlight is drawn; null means a plain copy.
    std::unique_ptr<PixelOp> highlight_op;
    // The row with this index shows "#vlist_selected"; -1 none.
    int selected_index{-1};

    // Motion constants.
    static constexpr double kRowGrowSpeed = 200.0;
    static constexpr int kMostResizingRows = 4;
    static constexpr double kMostReleaseVelocity = 2000.0;
    static constexpr double kSpringBackSpeed = 400.0;
    // Rows of height 0 one refill may create: such rows never fill the
    // view, so without a limit one refill would create every row of the data.
    // The rest come with the following refills.
    static constexpr int kRefillMargin = 4;
    // The rows, and the kept rows, the list makes room for at once, at the
    // least.
    static constexpr size_t kSpareRoom = 32;

private:
    // Rows.
    std::unique_ptr<ListItem> make_row(int index) override;
    // Keeps a row that left the view for reuse, when the provider reuses
    // rows and the list keeps fewer than a screenful and some; else
    // destroys it.
    void keep_spare(std::unique_ptr<ListItem> row);
    std::unique_ptr<ListItem> take_spare(const std::type_info& type);
    // Once the list has its content and its size, and a frame has drawn the
    // rows in view: makes the rows a fling can show beyond them and the room
    // for them, so that no frame of a fling makes a row or grows a vector.
    // Run where a frame starts with the list (its tick, or its draw while a
    // transition stops its ticks).
    void make_rows_ahead();
    void bind_row(ListItem& row, int index, bool fresh);
    void lay_out_row(ListItem& row) override;
    void update_row_state(ListItem& row);
    void release_pressed_cancelled();
    void release_row(const PointerEvent& event);
    void destroy_row(size_t place) override;
    // Place in the rows of the row under a y, or -1 (also over a removed row).
    int row_at(int pointer_y) const;
    // The row's top in the root's coordinates.
    int row_top(size_t place) const;
    int first_top() const;

    void tick_list(double seconds);
    int anchor_index() const;

    void draw_rows(const Canvas& canvas, Point origin);
    void draw_children_band(const Canvas& canvas, Point origin, int top, int bottom);

    VListItemProvider* provider_{nullptr};
    // What the list's helpers read and change.
    VListState state_{*this};
    int last_height_{0};
    PointerEvent pressed_row_event_;
    // Where the finger went down, in the root's coordinates.
    int press_y_{0};
    // Rows that left the view, or made ahead, for the provider to take.
    VListSpareRows spares_;
    // The spare the provider took during the current create_item.
    ListItem* reused_{nullptr};
    // A frame has drawn the rows since the last reset.
    bool rows_drawn_{false};
};

}  // namespace skin
