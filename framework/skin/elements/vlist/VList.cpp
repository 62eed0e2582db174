#include "framework/skin/elements/vlist/VList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/ClipScope.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/foundation/system/ProgramProfile.h"
#include "framework/skin/elements/vlist/VListHighlight.h"
#include "framework/skin/elements/vlist/VListResizing.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/file/SkinRecord.h"
#include "framework/skin/tree/KelmonExceptions.h"

namespace {

// Moves value toward target by at most step, stopping exactly on it.
double approach(double value, double target, double step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

int whole(double pixels) {
    return static_cast<int>(pixels);
}

// Rows are made inside a frame, where nobody above can handle a skin that
// lacks a row's section: the program cannot go on without its rows, so it
// ends through the fatal report, naming the section.
template <typename Work>
void at_frame_boundary(Work&& work) {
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
    reset(0);
}

VList::~VList() {
    // Rows may hold on to the list through their bind; they go first.
    pressed_row_ = nullptr;
    rows_.clear();
}

void VList::set_provider(VListItemProvider* new_provider) {
    provider_ = new_provider;
    reset(count_);
    selected_index = -1;
}

void VList::reset(int new_count) {
    release_pressed_cancelled();
    count_ = new_count;
    rows_.clear();
    highlight_position_ = -1.0;
    highlight_speed_ = 0.0;
    row_above_ = -1;
    row_after_ = 0;
    materialised_height_ = 0;
    target_height_ = 0;
    resizing_rows_ = 0;
    scroll_position_ = scroll_border_min;
    velocity_ = 0.0;
    refill_pending_ = true;
    if (grow) {
        invalidate_layout();
    } else {
        make_dirty();
    }
}

void VList::scroll_to(int index) {
    if (pressed_row_) {
        return;
    }
    index = std::clamp(index, 0, count_);
    reset(count_);
    row_above_ = index - 1;
    row_after_ = index;
}

void VList::refresh_item(int index) {
    if (row_above_ < index && index < row_after_) {
        if (ListItem* row = item_at(index)) {
            bind_row(*row, index, false);
        }
    }
}

void VList::rebind_all() {
    for (auto& row : rows_) {
        if (row.node->index != -1) {
            bind_row(*row.node, row.node->index, false);
        }
    }
}

void VList::remove_item(int index) {
    --count_;
    if (index >= row_after_) {
        return;
    }
    if (row_above_ >= index) {
        --row_above_;
    }
    for (auto& row : rows_) {
        ListItem& node = *row.node;
        if (node.index == index) {
            if (&node == pressed_row_) {
                release_pressed_cancelled();
            }
            node.index = -1;
            if (row.resizing) {
                row.resizing = false;
                --resizing_rows_;
            }
        } else if (node.index > index) {
            --node.index;
        }
    }
    --row_after_;
    make_dirty();
}

bool VList::insert_item(int index) {
    if (!program_profile().list_inserts_rows) {
        return false;
    }
    const int old_count = count_;
    ++count_;
    if (index < row_after_) {
        if (row_above_ >= index) {
            ++row_above_;
        }
        for (auto& row : rows_) {
            if (row.node->index >= index) {
                ++row.node->index;
            }
        }
        ++row_after_;
    } else if (row_after_ == old_count) {
        row_after_ = old_count + 1;
    }
    make_dirty();
    return true;
}

void VList::scroll_fraction(double& start, double& end) const {
    const double view_top = y + scroll_border_min;
    const double view_bottom = y + height - scroll_border_max;
    double rows_above = row_above_ + 1;
    double rows_below = count_ - row_after_;
    double rows_visible = 0.0;
    double pixels_visible = 0.0;
    int top = first_top();
    for (const auto& row : rows_) {
        const int shown = whole(row.shown_height);
        if (row.node->index != -1 && shown > 0) {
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
    const double per_row = pixels_visible / rows_visible;
    const double above = rows_above * per_row;
    const double total = above + pixels_visible + rows_below * per_row;
    start = std::clamp(above / total, 0.0, 1.0);
    end = std::clamp((above + pixels_visible) / total, start, 1.0);
}

void VList::load(Properties& properties, SkinRecord record) {
    Node::load(properties, record);
    scroll_border_min = properties.get_point(record, Keys::scroll_border_min, Point{}).y;
    scroll_border_max = properties.get_point(record, Keys::scroll_border_max, Point{}).y;
    locked = properties.get_int(record, Keys::locked, 0) != 0;
    grow = properties.get_int(record, Keys::grow, 0) != 0;
    highlight = properties.get_picture(record, Keys::highlight, Picture());
    const int alpha = properties.get_int(record, Keys::highlight_alpha, -1);
    highlight_op.reset();
    if (alpha != -1) {
        highlight_op = std::make_unique<AlphaOp>(alpha);
    }
    reset(count_);
}

void VList::on_visible_changed(bool now_visible) {
    Node::on_visible_changed(now_visible);
    for (auto& row : rows_) {
        row.node->set_visible(now_visible);
    }
}

ListItem* VList::item_at(int index) const {
    for (const auto& row : rows_) {
        if (row.node->index == index && index != -1) {
            return row.node.get();
        }
    }
    return nullptr;
}

// Rows ------------------------------------------------------------------

std::unique_ptr<ListItem> VList::make_row(int index) {
    std::unique_ptr<ListItem> row;
    if (provider_) {
        provider_->create_item(row, this, index);
    }
    if (row) {
        bind_row(*row, index, true);
    }
    return row;
}

void VList::bind_row(ListItem& row, int index, bool fresh) {
    row.index = index;
    row.bind(this, row.index, fresh);
    row.set_visible(true);
    lay_out_row(row);
    update_row_state(row);
}

void VList::lay_out_row(ListItem& row) {
    if (row.layout_pending) {
        row.set_x(0, width);
        row.set_y(0, row.height_range().preferred);
    }
}

void VList::update_row_state(ListItem& row) {
    static const WString normal_id = u"#vlist_normal";
    static const WString pressed_id = u"#vlist_pressed";
    static const WString selected_id = u"#vlist_selected";
    const bool pressed = &row == pressed_row_ && row.captured == nullptr;
    const bool selected = row.index != -1 && row.index == selected_index;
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
    ListItem* row = pressed_row_;
    if (!row) {
        return;
    }
    pressed_row_ = nullptr;
    PointerEvent cancel = pressed_row_event_;
    cancel.pressed = false;
    cancel.cancelled = true;
    row->on_pointer_button(cancel);
    update_row_state(*row);
}

void VList::destroy_row(size_t place) {
    Row& row = rows_[place];
    if (row.node.get() == pressed_row_) {
        release_pressed_cancelled();
    }
    if (row.resizing) {
        --resizing_rows_;
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(place));
}

int VList::first_top() const {
    return whole(y + scroll_position_);
}

int VList::row_top(size_t place) const {
    int top = first_top();
    for (size_t i = 0; i < place; ++i) {
        top += whole(rows_[i].shown_height);
    }
    return top;
}

int VList::row_at(int pointer_y) const {
    int top = first_top();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int shown = whole(rows_[i].shown_height);
        const ListItem& node = *rows_[i].node;
        if (top <= pointer_y && pointer_y < top + shown) {
            return node.index != -1 ? static_cast<int>(i) : -1;
        }
        top += shown;
    }
    return -1;
}

// Refill ----------------------------------------------------------------

double VList::viewport_height() const {
    return grow ? get_screen_info().usable_height : height;
}

double VList::top_overshoot() const {
    return scroll_position_ - scroll_border_min;
}

double VList::bottom_gap(int content_height) const {
    return height - scroll_border_max - content_height - scroll_position_;
}

void VList::grow_clamp() {
    if (!grow) {
        return;
    }
    const double lowest = height - scroll_border_max - materialised_height_;
    if (end_reached() && lowest > scroll_position_) {
        scroll_position_ = lowest;
        velocity_ = 0.0;
    }
    if (top_reached() && scroll_position_ > scroll_border_min) {
        scroll_position_ = scroll_border_min;
        velocity_ = 0.0;
    }
}

// Rows of height 0 never fill the viewport; each refill makes at most a few
// of them (empty_budget) so that one refill cannot make every row of the data.
void VList::refill() {
    if (!provider_) {
        return;
    }
    const double viewport = viewport_height();
    int empty_budget = kRefillMargin;
    refill_above(empty_budget);
    if (highlight_speed_ < 0.0 && top_reached()) {
        scroll_position_ = std::min(scroll_position_, static_cast<double>(scroll_border_min));
    }
    drop_above();
    refill_below(viewport, empty_budget);
    if (highlight_speed_ > 0.0 && row_above_ != -1 && end_reached()) {
        scroll_position_ =
            std::max(scroll_position_, viewport - materialised_height_ - scroll_border_max);
    }
    drop_below(viewport);
    if (refill_pending_) {
        close_bottom_gap(viewport, empty_budget);
        refill_pending_ = false;
    }
}

// Makes the row with index row above and puts it first, without moving the
// list; false when the data has no such row any more (it is removed).
bool VList::prepend_row(int& empty_budget) {
    std::unique_ptr<ListItem> node = make_row(row_above_);
    if (!node) {
        remove_item(row_above_);
        return false;
    }
    const int node_height = node->height;
    empty_budget -= node_height == 0 ? 1 : 0;
    rows_.insert(rows_.begin(), Row{std::move(node), static_cast<double>(node_height), false});
    materialised_height_ += node_height;
    target_height_ += node_height;
    --row_above_;
    return true;
}

void VList::refill_above(int& empty_budget) {
    while (!top_reached() && scroll_position_ > 0 && empty_budget > 0) {
        if (prepend_row(empty_budget)) {
            // The rows below keep their place.
            scroll_position_ -= rows_.front().node->height;
        }
    }
}

void VList::drop_above() {
    while (!rows_.empty() && rows_.front().shown_height < -scroll_position_) {
        const int shown = whole(rows_.front().shown_height);
        scroll_position_ += shown;
        materialised_height_ -= shown;
        target_height_ -= shown;
        if (rows_.front().node->index != -1) {
            row_above_ = rows_.front().node->index;
        }
        destroy_row(0);
    }
}

void VList::refill_below(double viewport, int& empty_budget) {
    while (!end_reached() && materialised_height_ + scroll_position_ < viewport &&
           empty_budget > 0) {
        std::unique_ptr<ListItem> node = make_row(row_after_);
        if (!node) {
            --count_;
            continue;
        }
        const int node_height = node->height;
        empty_budget -= node_height == 0 ? 1 : 0;
        rows_.push_back(Row{std::move(node), static_cast<double>(node_height), false});
        materialised_height_ += node_height;
        target_height_ += node_height;
        ++row_after_;
    }
}

void VList::drop_below(double viewport) {
    while (!rows_.empty() &&
           materialised_height_ + scroll_position_ - rows_.back().shown_height > viewport) {
        const int shown = whole(rows_.back().shown_height);
        materialised_height_ -= shown;
        target_height_ -= shown;
        if (rows_.back().node->index != -1) {
            row_after_ = rows_.back().node->index;
        }
        destroy_row(rows_.size() - 1);
    }
}

// After a reset or a new layout the rows may end above the bottom border:
// the list moves down as far as the top allows, then rows from above fill
// the rest so that the last row ends at the border.
void VList::close_bottom_gap(double viewport, int& empty_budget) {
    const double bottom = viewport - scroll_border_max;
    const double gap = bottom - materialised_height_ - scroll_position_;
    if (gap > 0) {
        scroll_position_ = std::min(scroll_position_ + gap, static_cast<double>(scroll_border_min));
    }
    while (!top_reached() && materialised_height_ + scroll_position_ < bottom && empty_budget > 0) {
        const double remaining = bottom - materialised_height_ - scroll_position_;
        if (prepend_row(empty_budget)) {
            const int added = rows_.front().node->height;
            if (added > remaining) {
                scroll_position_ -= added - remaining;
            }
        }
    }
}

// Tick ------------------------------------------------------------------

void VList::tick(double seconds) {
    Node::tick(seconds);
    if (animation && animation->running()) {
        return;
    }
    at_frame_boundary([&] { tick_list(seconds); });
}

void VList::tick_list(double seconds) {
    const double scroll_before = scroll_position_;
    const int materialised_before = materialised_height_;
    tracker_.tick(seconds);
    const int anchor = anchor_index();
    bool changed = VListResizing::resize_rows(*this, seconds, anchor);
    VListResizing::fill_gaps(*this, anchor);
    scroll_position_ += velocity_ * seconds;
    grow_clamp();
    refill();
    if (rows_.empty()) {
        scroll_position_ = scroll_border_min;
        velocity_ = 0.0;
    }
    grow_clamp();
    brake(seconds);
    spring_back(seconds);
    if (tracker_.pressed() && pressed_row_) {
        const int under = row_at(press_y_);
        if (under < 0 || rows_[static_cast<size_t>(under)].node.get() != pressed_row_) {
            release_pressed_cancelled();
        }
    }
    if (grow && materialised_height_ != materialised_before) {
        invalidate_layout();
    }
    if (!effectively_visible()) {
        return;
    }
    for (const auto& row : rows_) {
        changed = changed || row.node->dirty || row.node->layout_pending;
    }
    if (changed || scroll_position_ != scroll_before) {
        make_dirty();
    }
    VListHighlight::glide(*this, seconds);
}

int VList::anchor_index() const {
    if (pressed_row_ && pressed_row_->index != -1) {
        return pressed_row_->index;
    }
    if (selected_index != -1) {
        return selected_index;
    }
    return row_above_ + 1;
}

void VList::brake(double seconds) {
    double deceleration = 2.0 * std::abs(velocity_) + 9.0;
    if (tracker_.pressed() && !pressed_row_) {
        deceleration *= 5.0;
    }
    if (velocity_ < 0.0) {
        velocity_ = std::min(0.0, velocity_ + deceleration * seconds);
        const double gap = bottom_gap(target_height_);
        if (end_reached() && gap > 0.0) {
            velocity_ = std::min(0.0, velocity_ + (gap + 1.0) * 50.0 * seconds);
        }
    } else if (velocity_ > 0.0) {
        velocity_ = std::max(0.0, velocity_ - deceleration * seconds);
        const double overshoot = top_overshoot();
        if (top_reached() && overshoot > 0.0) {
            velocity_ = std::max(0.0, velocity_ - (overshoot + 1.0) * 50.0 * seconds);
        }
    }
}

void VList::spring_back(double seconds) {
    if (tracker_.pressed() || velocity_ != 0.0 || rows_.empty()) {
        return;
    }
    const double step = kSpringBackSpeed * seconds;
    if (top_reached() && top_overshoot() >= 0.0) {
        scroll_position_ = approach(scroll_position_, scroll_border_min, step);
    } else if (end_reached() && bottom_gap(target_height_) >= 0.0) {
        scroll_position_ =
            approach(scroll_position_, height - scroll_border_max - target_height_, step);
    }
}

// Drawing and layout ----------------------------------------------------

void VList::draw_content(const Canvas& canvas, Point origin) {
    at_frame_boundary([&] { refill(); });
    const int top = first_top() - y;
    const int bottom = top + materialised_height_;
    if (top > 0) {
        draw_children_band(canvas, origin, 0, std::min(top, height));
    }
    if (bottom < height) {
        draw_children_band(canvas, origin, std::max(bottom, 0), height);
    }
    draw_rows(canvas, origin);
    VListHighlight::draw(*this, canvas, origin);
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
    for (auto& row : rows_) {
        const int shown = whole(row.shown_height);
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
    for (auto& row : rows_) {
        row.node->invalidate_layout();
        lay_out_row(*row.node);
    }
}

void VList::layout_y() {
    Node::layout_y();
    refill_pending_ = true;
    if (height < last_height_ && end_reached()) {
        scroll_position_ -= last_height_ - height;
    }
    last_height_ = height;
}

void VList::measure_height(Range& range) {
    Node::measure_height(range);
    if (!grow) {
        return;
    }
    at_frame_boundary([&] { refill(); });
    const int borders = scroll_border_min + scroll_border_max;
    range.preferred = std::max(range.preferred, materialised_height_ + borders);
    range.minimum = std::max(range.minimum, borders);
}

// Pointer and keys ------------------------------------------------------

bool VList::on_pointer_button(const PointerEvent& event) {
    // A cancelled release carries no position: the stroke ends where the
    // finger was last seen.
    PointerEvent seen = event;
    if (!event.pressed && event.cancelled) {
        const Point last = tracker_.last_position();
        seen.x = last.x;
        seen.y = last.y;
    }
    tracker_.on_pointer(seen);
    if (event.pressed) {
        release_pressed_cancelled();
        press_y_ = event.y;
        // A press on a moving list only brakes it.
        const int under = velocity_ == 0.0 ? row_at(event.y) : -1;
        if (under >= 0) {
            ListItem& row = *rows_[static_cast<size_t>(under)].node;
            pressed_row_ = &row;
            pressed_row_event_ =
                PointerEvent{event.x - x, event.y - row_top(under), event.time, 0, true, false};
            // A row that cannot be chosen (a bar of buttons) passes the press
            // to its children but never looks pressed.
            if (!row.on_pointer_button(pressed_row_event_) && row.selectable) {
                update_row_state(row);
            }
        }
    } else if (pressed_row_) {
        release_row(seen);
    } else if (event.cancelled) {
        velocity_ = 0.0;
    } else {
        const bool beyond_top = top_reached() && top_overshoot() > 0.0;
        const bool beyond_end = end_reached() && bottom_gap(materialised_height_) > 0.0;
        velocity_ =
            beyond_top || beyond_end
                ? 0.0
                : std::clamp(-tracker_.velocity_y(), -kMostReleaseVelocity, kMostReleaseVelocity);
    }
    highlight_position_ = -1.0;
    make_dirty();
    return true;
}

// The finger leaves the pressed row: a release over it chooses it, unless
// one of its own children took the press or the release was cancelled.
void VList::release_row(const PointerEvent& event) {
    velocity_ = 0.0;
    ListItem* row = pressed_row_;
    const int under = row_at(event.y);
    if (event.cancelled || under < 0 || rows_[static_cast<size_t>(under)].node.get() != row) {
        release_pressed_cancelled();
        return;
    }
    if (row->captured) {
        pressed_row_ = nullptr;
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
    tracker_.add_sample(event);
    if (tracker_.pressed() && height != 0) {
        const double dy = tracker_.last_delta().y;
        double factor = 1.0;
        const double overshoot = top_overshoot();
        const double gap = bottom_gap(materialised_height_);
        if (dy > 0 && top_reached() && overshoot > 0.0) {
            factor = std::max(0.0, 1.0 - 2.0 * overshoot / height);
        } else if (dy < 0 && end_reached() && gap > 0.0) {
            factor = std::max(0.0, 1.0 - 2.0 * gap / height);
        }
        scroll_position_ += dy * factor;
        grow_clamp();
    }
    if (pressed_row_ && tracker_.hold_time() < 0.0) {
        release_pressed_cancelled();
    }
    highlight_position_ = -1.0;
    make_dirty();
    return true;
}

bool VList::on_key(const KeyEvent& event) {
    return VListHighlight::on_key(*this, event);
}
