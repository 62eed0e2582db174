/*
 * Implements the list's row life cycle, scrolling, drawing and pointer input on top of the shared
 * VListState, while the refill, resizing, motion and highlight helpers do most of the per-frame
 * work. Each tick makes rows ahead, advances resizing rows, applies velocity, refills the rows
 * around the viewport, then brakes and springs back. Drawing also refills, so a list whose ticks
 * are stopped still gets its rows. Rows come from the provider through make_row and leave through
 * destroy_row or reset, into the spares when the provider reuses rows. A press marks one row as
 * pressed; a new press, a reset, a removal, or scrolling another row under the finger cancels it
 * with a cancelled release built from the stored press event.
 */
#include "framework/skin/elements/vlist/VList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/ClipScope.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/elements/vlist/VListHighlight.h"
#include "framework/skin/elements/vlist/VListMotion.h"
#include "framework/skin/elements/vlist/VListRefill.h"
#include "framework/skin/elements/vlist/VListResizing.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/file/SkinRecord.h"
#include "framework/skin/tree/KelmonExceptions.h"

namespace skin {

namespace {

// Rows are made inside a frame, where nobody above can handle a skin that
// lacks a row's section: the program cannot go on without its rows, so it
// ends through the fatal report, naming the section.
template <typename Work>
void at_frame_boundary(Work&& work) {
    // Only a missing skin section is caught here; any other exception passes on to the caller.
    try {
        work();
    } catch (const kelmon::NodeNotFoundInSkin& missing) {
        const std::string message =
            "no skin section \"" + narrow_from_wide(missing.name) + "\" for a list row";
        fatal_error("VList", message.c_str());
    }
}

}  // namespace

VList::VList() {
    // Starts with no rows and a count of 0; grow is still false at this point, so reset only marks
    // the node dirty.
    reset(0);
}

VList::~VList() {
    // Rows may hold on to the list through their bind; they go first.
    state_.pressed_row = nullptr;
    state_.rows.clear();
    spares_.clear();
}

void VList::set_provider(VListItemProvider* new_provider) {
    // The rows are the old provider's, and so are the kept ones.
    release_pressed_cancelled();
    state_.rows.clear();
    spares_.clear();
    provider_ = new_provider;
    // Room for a screenful of rows, and as many kept ones, so that no frame
    // grows either: a list that has more makes room once they are drawn.
    state_.rows.reserve(kSpareRoom);
    if (provider_ && provider_->reuses_rows()) {
        spares_.reserve(kSpareRoom);
    }
    // The rows were cleared above, so reset finds none to hand to the new provider's spares and
    // only restarts the bookkeeping with the same count.
    reset(state_.count);
    selected_index = -1;
}

void VList::reset(int new_count) {
    release_pressed_cancelled();
    state_.count = new_count;
    // Each row goes through keep_spare: with a reusing provider it is kept for the next refill;
    // otherwise the moved-in pointer goes out of scope there and the row is destroyed.
    for (Row& row : state_.rows) {
        keep_spare(std::move(row.node));
    }
    state_.rows.clear();
    state_.highlight_position = -1.0;
    state_.highlight_speed = 0.0;
    state_.row_above = -1;
    state_.row_after = 0;
    state_.materialised_height = 0;
    state_.target_height = 0;
    state_.resizing_rows = 0;
    // first_top is y plus scroll_position, so this value puts the first row exactly at the top
    // border.
    state_.scroll_position = scroll_border_min;
    state_.velocity = 0.0;
    // Both flags make the next tick or draw refill the viewport, and only then make rows ahead.
    state_.refill_pending = true;
    state_.ahead_pending = true;
    rows_drawn_ = false;
    // A growing list's height depends on its rows, so its layout is redone; a fixed list only
    // needs a redraw.
    if (grow) {
        invalidate_layout();
    } else {
        make_dirty();
    }
}

void VList::scroll_to(int index) {
    if (state_.pressed_row) {
        return;
    }
    // index may equal count, which leaves the window empty at the very end.
    index = std::clamp(index, 0, state_.count);
    // The same content elsewhere: the rows a fling can show are made as they
    // were (a provider may have filled them for its content).
    const bool ahead_pending = state_.ahead_pending;
    reset(state_.count);
    state_.ahead_pending = ahead_pending;
    // row_above and row_after bracket the materialised indices, exclusive on both sides;
    // scroll_to(10) gives 9 and 10, an empty window starting at index 10.
    state_.row_above = index - 1;
    state_.row_after = index;
}

void VList::refresh_item(int index) {
    // Only indices strictly between row_above and row_after can have a row; any other index is
    // bound when it comes into view.
    if (state_.row_above < index && index < state_.row_after) {
        if (ListItem* row = item_at(index)) {
            bind_row(*row, index, false);
        }
    }
}

void VList::rebind_all() {
    for (auto& row : state_.rows) {
        // Rows with index -1 were removed and are shrinking away, so they are not bound again.
        if (row.node->index != -1) {
            bind_row(*row.node, row.node->index, false);
        }
    }
}

void VList::remove_item(int index) {
    // The count drops even for an index at or beyond row_after, since no materialised row needs to
    // change.
    --state_.count;
    if (index >= state_.row_after) {
        return;
    }
    // With a window of rows 5..9 (row_above 4, row_after 10), removing 2 gives row_above 3 and
    // rows 4..8 with row_after 9; removing 7 keeps row_above 4, unbinds row 7 and renumbers 8 and
    // 9 as 7 and 8.
    if (state_.row_above >= index) {
        --state_.row_above;
    }
    for (auto& row : state_.rows) {
        ListItem& node = *row.node;
        if (node.index == index) {
            if (&node == state_.pressed_row) {
                release_pressed_cancelled();
            }
            // The row stays in the vector, unbound, so that it can shrink away instead of
            // vanishing at once.
            node.index = -1;
            // resizing_rows counts the rows that have resizing set, so clearing the flag must
            // lower the count.
            if (row.resizing) {
                row.resizing = false;
                --state_.resizing_rows;
            }
        } else if (node.index > index) {
            --node.index;
        }
    }
    --state_.row_after;
    make_dirty();
}

bool VList::insert_item(int index) {
    if (!program_profile().list_inserts_rows) {
        return false;
    }
    const int old_count = state_.count;
    ++state_.count;
    // An insert at or before the window's end shifts the materialised indices up, and row_above
    // moves only when the insert is at or above it.
    if (index < state_.row_after) {
        if (state_.row_above >= index) {
            ++state_.row_above;
        }
        for (auto& row : state_.rows) {
            if (row.node->index >= index) {
                ++row.node->index;
            }
        }
        ++state_.row_after;
    } else if (state_.row_after == old_count) {
        state_.row_after = old_count + 1;
    }
    make_dirty();
    return true;
}

void VList::scroll_fraction(double& start, double& end) const {
    const double view_top = y + scroll_border_min;
    const double view_bottom = y + height - scroll_border_max;
    // row_above is the last index above the window, so indices 0..row_above make row_above + 1
    // rows above it.
    double rows_above = state_.row_above + 1;
    double rows_below = state_.count - state_.row_after;
    double rows_visible = 0.0;
    double pixels_visible = 0.0;
    int top = first_top();
    for (const auto& row : state_.rows) {
        const int shown = VListState::whole(row.shown_height);
        // Removed rows and rows of no height are left out of the fractions, but their height still
        // moves top on.
        if (row.node->index != -1 && shown > 0) {
            // These are the parts of the row lying above the top border and below the bottom
            // border, each clamped to 0..1.
            const double hidden_above = std::clamp((view_top - top) / shown, 0.0, 1.0);
            const double hidden_below = std::clamp((top + shown - view_bottom) / shown, 0.0, 1.0);
            const double seen = std::max(0.0, 1.0 - hidden_above - hidden_below);
            rows_above += hidden_above;
            rows_below += hidden_below;
            rows_visible += seen;
            pixels_visible += seen * shown;
        }
        top += shown;
    }
    if (rows_visible <= 0.0 || pixels_visible <= 0.0) {
        start = 0.0;
        end = 1.0;
        return;
    }
    // Rows that are not materialised are taken to be as tall as the visible ones on average. With
    // 10 rows above, 85 below and 5 fully visible rows of 50 pixels, total is 500 + 250 + 4250 =
    // 5000, so start is 0.1 and end is 0.15.
    const double per_row = pixels_visible / rows_visible;
    const double above = rows_above * per_row;
    const double total = above + pixels_visible + rows_below * per_row;
    start = std::clamp(above / total, 0.0, 1.0);
    end = std::clamp((above + pixels_visible) / total, start, 1.0);
}

void VList::load(Properties& properties, SkinRecord record) {
    Node::load(properties, record);
    // Only the y of each border point is used.
    scroll_border_min = properties.get_point(record, Keys::scroll_border_min, Point{}).y;
    scroll_border_max = properties.get_point(record, Keys::scroll_border_max, Point{}).y;
    locked = properties.get_int(record, Keys::locked, 0) != 0;
    grow = properties.get_int(record, Keys::grow, 0) != 0;
    highlight = properties.get_picture(record, Keys::highlight, Picture());
    // -1 means the key is absent: the op stays null and the highlight is drawn as a plain copy.
    const int alpha = properties.get_int(record, Keys::highlight_alpha, -1);
    highlight_op.reset();
    if (alpha != -1) {
        highlight_op = std::make_unique<AlphaOp>(alpha);
    }
    // reset may move the current rows into the spares, so the spares are cleared only after it
    // runs.
    reset(state_.count);
    // Rows made before may come from another skin.
    spares_.clear();
}

void VList::on_visible_changed(bool now_visible) {
    Node::on_visible_changed(now_visible);
    // Rows are not children of the node, so visibility has to be passed to each row by hand.
    for (auto& row : state_.rows) {
        row.node->set_visible(now_visible);
    }
}

ListItem* VList::item_at(int index) const {
    for (const auto& row : state_.rows) {
        // Removed rows carry index -1, so a lookup of -1 returns null rather than a row that is
        // shrinking away.
        if (row.node->index == index && index != -1) {
            return row.node.get();
        }
    }
    return nullptr;
}

// Rows ------------------------------------------------------------------

std::unique_ptr<ListItem> VList::make_row(int index) {
    std::unique_ptr<ListItem> row;
    // take_spare sets reused_ when the provider calls reuse_row during create_item; any other row
    // it returns is new and is bound fresh.
    reused_ = nullptr;
    if (provider_) {
        provider_->create_item(row, this, index);
    }
    // The provider may leave row null; nothing is bound then, and null is returned.
    if (row) {
        bind_row(*row, index, row.get() != reused_);
    }
    // reused_ only has meaning during one create_item.
    reused_ = nullptr;
    return row;
}

void VList::keep_spare(std::unique_ptr<ListItem> row) {
    if (provider_ && provider_->reuses_rows()) {
        // The current row count goes along to the spares with the row.
        spares_.keep(std::move(row), state_.rows.size());
    }
}

std::unique_ptr<ListItem> VList::take_spare(const std::type_info& type) {
    std::unique_ptr<ListItem> row = spares_.take(type);
    reused_ = row.get();
    return row;
}

void VList::make_rows_ahead() {
    // Waits until a frame has drawn real rows and no refill is owed, so that the rows ahead extend
    // a window that already covers the viewport.
    if (!state_.ahead_pending || !rows_drawn_ || state_.refill_pending) {
        return;
    }
    // Cleared first, so the work runs only once after each reset or layout_y sets the flag again.
    state_.ahead_pending = false;
    const size_t fling_rows = VListRefill::make_room_for_fling(*this, state_);
    // Spares are made ahead only for a reusing provider, using the count that make_room_for_fling
    // returns.
    if (fling_rows > 0 && provider_ && provider_->reuses_rows()) {
        spares_.make_ahead(state_, fling_rows);
    }
}

void VList::bind_row(ListItem& row, int index, bool fresh) {
    // The index is set before bind, because the row's own bind reads it through the reference.
    // Layout follows bind, which may leave layout pending, and the state look comes last so that
    // it matches the new index.
    row.index = index;
    row.bind(this, row.index, fresh);
    row.set_visible(true);
    lay_out_row(row);
    update_row_state(row);
}

void VList::lay_out_row(ListItem& row) {
    // Only when layout is pending: the row is placed at (0, 0) with the list's width and its
    // preferred height, so rebinding an unchanged row lays nothing out.
    if (row.layout_pending) {
        row.set_x(0, width);
        row.set_y(0, row.height_range().preferred);
    }
}

void VList::update_row_state(ListItem& row) {
    static const WString normal_id = u"#vlist_normal";
    static const WString pressed_id = u"#vlist_pressed";
    static const WString selected_id = u"#vlist_selected";
    // A row whose child captured the press does not look pressed.
    const bool pressed = &row == state_.pressed_row && row.captured == nullptr;
    const bool selected = row.index != -1 && row.index == selected_index;
    // Exactly one of the three looks shows at a time, and pressed wins over selected.
    const struct {
        const WString& id;
        bool shown;
    } states[] = {{normal_id, !pressed && !selected},
                  {pressed_id, pressed},
                  {selected_id, selected && !pressed}};
    for (const auto& state : states) {
        if (Node* node = row.find_child(state.id)) {
            node->listener = nullptr;
            node->set_visible(state.shown);
        }
    }
}

void VList::release_pressed_cancelled() {
    ListItem* row = state_.pressed_row;
    if (!row) {
        return;
    }
    // Cleared before the event goes out, so the row's handler and update_row_state below treat it
    // as no longer pressed, and it shows the normal or selected look.
    state_.pressed_row = nullptr;
    // The cancel reuses the stored press position (row-relative) and its time.
    PointerEvent cancel = pressed_row_event_;
    cancel.pressed = false;
    cancel.cancelled = true;
    row->on_pointer_button(cancel);
    update_row_state(*row);
}

void VList::destroy_row(size_t place) {
    Row& row = state_.rows[place];
    if (row.node.get() == state_.pressed_row) {
        release_pressed_cancelled();
    }
    if (row.resizing) {
        --state_.resizing_rows;
    }
    keep_spare(std::move(row.node));
    // The entry's node was moved out above, so erasing it destroys nothing further.
    state_.rows.erase(state_.rows.begin() + static_cast<std::ptrdiff_t>(place));
}

int VList::first_top() const {
    return VListState::whole(y + state_.scroll_position);
}

int VList::row_top(size_t place) const {
    int top = first_top();
    // Rows are stacked with no gaps, so a row's top is first_top plus the shown heights of all
    // rows above it.
    for (size_t i = 0; i < place; ++i) {
        top += VListState::whole(state_.rows[i].shown_height);
    }
    return top;
}

int VList::row_at(int pointer_y) const {
    int top = first_top();
    for (size_t i = 0; i < state_.rows.size(); ++i) {
        const int shown = VListState::whole(state_.rows[i].shown_height);
        const ListItem& node = *state_.rows[i].node;
        // A removed row under the pointer gives -1 rather than its place, so it can never be
        // pressed.
        if (top <= pointer_y && pointer_y < top + shown) {
            return node.index != -1 ? static_cast<int>(i) : -1;
        }
        top += shown;
    }
    return -1;
}

// Geometry --------------------------------------------------------------

double VList::viewport_height() const {
    return grow ? std::max(height, get_screen_info().usable_height) : height;
}

double VList::top_overshoot() const {
    return state_.scroll_position - scroll_border_min;
}

// With a height of 400, no borders, content of 300 and a scroll position of 0, the gap is 100: a
// positive gap means the content ends above the bottom border.
double VList::bottom_gap(int content_height) const {
    return height - scroll_border_max - content_height - state_.scroll_position;
}

// Tick ------------------------------------------------------------------

void VList::tick(double seconds) {
    Node::tick(seconds);
    // While the node's animation runs, the list stands still: no refill, motion or resizing takes
    // place.
    if (animation && animation->running()) {
        return;
    }
    at_frame_boundary([&] { tick_list(seconds); });
}

void VList::tick_list(double seconds) {
    const double scroll_before = state_.scroll_position;
    const int materialised_before = state_.materialised_height;
    make_rows_ahead();
    state_.tracker.tick(seconds);
    // Resizing and gap filling keep the anchor row in place while rows around it grow or shrink.
    const int anchor = anchor_index();
    bool changed = VListResizing::resize_rows(state_, seconds, anchor);
    VListResizing::fill_gaps(*this, state_, anchor);
    state_.scroll_position += state_.velocity * seconds;
    // grow_clamp runs both before and after refill, so the position is clamped against the rows as
    // they stand after the velocity step and again after refill.
    VListRefill::grow_clamp(*this, state_);
    VListRefill::refill(*this, state_);
    // With no rows there is nothing to scroll, so the list returns to the top border and stops.
    if (state_.rows.empty()) {
        state_.scroll_position = scroll_border_min;
        state_.velocity = 0.0;
    }
    VListRefill::grow_clamp(*this, state_);
    VListMotion::brake(*this, state_, seconds);
    VListMotion::spring_back(*this, state_, seconds);
    // Scrolling can carry another row under the point where the finger went down; the press is
    // then cancelled.
    if (state_.tracker.pressed() && state_.pressed_row) {
        const int under = row_at(press_y_);
        if (under < 0 || state_.rows[static_cast<size_t>(under)].node.get() != state_.pressed_row) {
            release_pressed_cancelled();
        }
    }
    // A growing list measures its height from its rows, so any change in the materialised height
    // redoes the layout.
    if (grow && state_.materialised_height != materialised_before) {
        invalidate_layout();
    }
    // An invisible list skips the redraw checks and the highlight glide.
    if (!effectively_visible()) {
        return;
    }
    for (const auto& row : state_.rows) {
        // Rows are not children of the node, so their dirty or pending layout must make the list
        // itself dirty.
        changed = changed || row.node->dirty || row.node->layout_pending;
    }
    if (changed || state_.scroll_position != scroll_before) {
        make_dirty();
    }
    VListHighlight::glide(*this, state_, seconds);
}

int VList::anchor_index() const {
    // The pressed row wins, then the selected index, then the first row of the window.
    if (state_.pressed_row && state_.pressed_row->index != -1) {
        return state_.pressed_row->index;
    }
    if (selected_index != -1) {
        return selected_index;
    }
    return state_.row_above + 1;
}

// Drawing and layout ----------------------------------------------------

void VList::draw_content(const Canvas& canvas, Point origin) {
    at_frame_boundary([&] {
        make_rows_ahead();
        VListRefill::refill(*this, state_);
    });
    // top and bottom bound the materialised rows relative to the list. The list's own children are
    // drawn only in the bands outside them: with a height of 400, a top of 20 and 300 materialised
    // pixels, the bands are 0..20 and 320..400.
    const int top = first_top() - y;
    const int bottom = top + state_.materialised_height;
    if (top > 0) {
        draw_children_band(canvas, origin, 0, std::min(top, height));
    }
    if (bottom < height) {
        draw_children_band(canvas, origin, std::max(bottom, 0), height);
    }
    draw_rows(canvas, origin);
    // Set only when rows exist, so make_rows_ahead waits for a frame that actually showed rows.
    rows_drawn_ = !state_.rows.empty();
    // Over a row cut by the list's ends the highlight is cut as the row is.
    Canvas own = canvas;
    ClipScope list_clip(own, origin, Size{width, height});
    VListHighlight::draw(*this, own, origin);
}

void VList::draw_children_band(const Canvas& canvas, Point origin, int top, int bottom) {
    Canvas band = canvas;
    ClipScope clip(band, origin + Point{0, top}, Size{width, bottom - top});
    Node::draw_content(band, origin);
}

void VList::draw_rows(const Canvas& canvas, Point origin) {
    Canvas own = canvas;
    ClipScope list_clip(own, origin, Size{width, height});
    int top = first_top() - y;
    for (auto& row : state_.rows) {
        const int shown = VListState::whole(row.shown_height);
        // Only rows overlapping 0..height are drawn, each clipped to its shown height, so a row
        // that is growing or shrinking is cut off instead of drawing over its neighbours.
        if (shown > 0 && top < height && top + shown > 0) {
            Canvas row_canvas = own;
            ClipScope row_clip(row_canvas, origin + Point{0, top}, Size{width, shown});
            row.node->draw(row_canvas, origin + Point{0, top});
        } else {
            // Nothing of it shows; a dirty flag left on would redraw the
            // list every frame.
            row.node->dirty = false;
        }
        top += shown;
    }
}

void VList::layout_x() {
    Node::layout_x();
    // Every row takes the list's width, so a new width lays each of them out again at once.
    for (auto& row : state_.rows) {
        row.node->invalidate_layout();
        lay_out_row(*row.node);
    }
    // A kept row is laid out again at the new width when it comes back.
    spares_.invalidate_layout();
}

void VList::layout_y() {
    Node::layout_y();
    // A new height means the viewport needs refilling and rows ahead again; follow_lower_box
    // receives the previous height to compare against.
    state_.refill_pending = true;
    state_.ahead_pending = true;
    VListRefill::follow_lower_box(*this, state_, last_height_);
    last_height_ = height;
}

void VList::measure_height(Range& range) {
    Node::measure_height(range);
    // Only a growing list measures from its rows. It refills first so that materialised_height is
    // current, prefers that height plus the borders, and needs at least the borders.
    if (!grow) {
        return;
    }
    at_frame_boundary([&] { VListRefill::refill(*this, state_); });
    const int borders = scroll_border_min + scroll_border_max;
    range.preferred = std::max(range.preferred, state_.materialised_height + borders);
    range.minimum = std::max(range.minimum, borders);
}

// Pointer and keys ------------------------------------------------------

bool VList::on_pointer_button(const PointerEvent& event) {
    // A cancelled release carries no position: the stroke ends where the
    // finger was last seen.
    PointerEvent seen = event;
    if (!event.pressed && event.cancelled) {
        const Point last = state_.tracker.last_position();
        seen.x = last.x;
        seen.y = last.y;
    }
    state_.tracker.on_pointer(seen);
    if (event.pressed) {
        // A new press first cancels any earlier pressed row.
        release_pressed_cancelled();
        press_y_ = event.y;
        // A press on a moving list only brakes it.
        const int under = state_.velocity == 0.0 ? row_at(event.y) : -1;
        if (under >= 0) {
            ListItem& row = *state_.rows[static_cast<size_t>(under)].node;
            state_.pressed_row = &row;
            // Stored relative to the row: x from the list's left edge and y from the row's top;
            // the cancel and the release both reuse this event.
            pressed_row_event_ =
                PointerEvent{event.x - x, event.y - row_top(under), event.time, 0, true, false};
            // A row that cannot be chosen (a bar of buttons) passes the press
            // to its children but never looks pressed.
            if (!row.on_pointer_button(pressed_row_event_) && row.selectable) {
                // Only when the row did not handle the press itself (it returned false) does it
                // show the pressed look.
                update_row_state(row);
            }
        }
    } else if (state_.pressed_row) {
        // A release while a row is pressed decides whether that row is chosen.
        release_row(seen);
    } else if (event.cancelled) {
        // A cancelled release with no pressed row just stops the list.
        state_.velocity = 0.0;
    } else {
        // A plain release with no pressed row hands the stroke to fling.
        VListMotion::fling(*this, state_);
    }
    // Any pointer button event sets highlight_position back to -1, as reset does.
    state_.highlight_position = -1.0;
    make_dirty();
    // The list consumes every button event.
    return true;
}

// The finger leaves the pressed row: a release over it chooses it, unless
// one of its own children took the press or the release was cancelled.
void VList::release_row(const PointerEvent& event) {
    // A release over a row always stops the list's motion.
    state_.velocity = 0.0;
    ListItem* row = state_.pressed_row;
    const int under = row_at(event.y);
    // A release counts only over the same row that was pressed; anything else is treated as a
    // cancel.
    if (event.cancelled || under < 0 || state_.rows[static_cast<size_t>(under)].node.get() != row) {
        release_pressed_cancelled();
        return;
    }
    // When a child captured the press, the row gets a plain release in row coordinates and the
    // list chooses nothing.
    if (row->captured) {
        state_.pressed_row = nullptr;
        row->on_pointer_button(
            PointerEvent{event.x - x, event.y - row_top(under), event.time, 0, false, false});
        return;
    }
    // The look goes first: choosing may reset the list and destroy the row.
    const int index = row->index;
    const bool choosable = row->selectable;
    release_pressed_cancelled();
    if (provider_ && choosable) {
        provider_->on_select(this, index);
    }
}

bool VList::on_pointer_move(const PointerEvent& event) {
    state_.tracker.add_sample(event);
    // A list of zero height is not dragged.
    if (state_.tracker.pressed() && height != 0) {
        VListMotion::drag(*this, state_);
    }
    // A pressed row is cancelled once the tracker reports a negative hold_time.
    if (state_.pressed_row && state_.tracker.hold_time() < 0.0) {
        release_pressed_cancelled();
    }
    state_.highlight_position = -1.0;
    make_dirty();
    return true;
}

bool VList::on_key(const KeyEvent& event) {
    // The highlight helper decides whether it handles the key, and its result is returned
    // unchanged.
    return VListHighlight::on_key(*this, state_, event);
}

}  // namespace skin
