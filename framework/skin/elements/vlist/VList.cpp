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
#include "framework/skin/elements/vlist/VListMotion.h"
#include "framework/skin/elements/vlist/VListRefill.h"
#include "framework/skin/elements/vlist/VListResizing.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/file/SkinRecord.h"
#include "framework/skin/tree/KelmonExceptions.h"

namespace {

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
    spare_rows_.clear();
}

void VList::set_provider(VListItemProvider* new_provider) {
    // The rows are the old provider's, and so are the kept ones.
    release_pressed_cancelled();
    rows_.clear();
    drop_spares();
    provider_ = new_provider;
    if (provider_ && provider_->reuses_rows()) {
        // Room for a screenful of rows, so that keeping them allocates
        // nothing.
        spare_rows_.reserve(kSpareRoom);
    }
    reset(count_);
    selected_index = -1;
}

void VList::reset(int new_count) {
    release_pressed_cancelled();
    count_ = new_count;
    for (Row& row : rows_) {
        keep_spare(std::move(row.node));
    }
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
    // Rows made before may come from another skin.
    drop_spares();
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
    reused_ = nullptr;
    if (provider_) {
        provider_->create_item(row, this, index);
    }
    if (row) {
        bind_row(*row, index, row.get() != reused_);
    }
    reused_ = nullptr;
    return row;
}

void VList::keep_spare(std::unique_ptr<ListItem> row) {
    most_rows_ = std::max(most_rows_, rows_.size());
    if (!row || !provider_ || !provider_->reuses_rows() ||
        spare_rows_.size() >= most_rows_ + kRefillMargin) {
        return;
    }
    row->index = -1;
    spare_rows_.push_back(std::move(row));
}

std::unique_ptr<ListItem> VList::take_spare(const std::type_info& type) {
    // The row that left last first: its nodes are the likeliest to be warm.
    for (size_t i = spare_rows_.size(); i-- > 0;) {
        const ListItem& spare = *spare_rows_[i];
        if (typeid(spare) == type) {
            std::unique_ptr<ListItem> row = std::move(spare_rows_[i]);
            spare_rows_.erase(spare_rows_.begin() + static_cast<std::ptrdiff_t>(i));
            reused_ = row.get();
            return row;
        }
    }
    return nullptr;
}

void VList::drop_spares() {
    spare_rows_.clear();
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
    keep_spare(std::move(row.node));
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

// Geometry --------------------------------------------------------------

double VList::viewport_height() const {
    return grow ? get_screen_info().usable_height : height;
}

double VList::top_overshoot() const {
    return scroll_position_ - scroll_border_min;
}

double VList::bottom_gap(int content_height) const {
    return height - scroll_border_max - content_height - scroll_position_;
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
    VListRefill::grow_clamp(*this);
    VListRefill::refill(*this);
    if (rows_.empty()) {
        scroll_position_ = scroll_border_min;
        velocity_ = 0.0;
    }
    VListRefill::grow_clamp(*this);
    VListMotion::brake(*this, seconds);
    VListMotion::spring_back(*this, seconds);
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

// Drawing and layout ----------------------------------------------------

void VList::draw_content(const Canvas& canvas, Point origin) {
    at_frame_boundary([&] { VListRefill::refill(*this); });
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
    // A kept row is laid out again at the new width when it comes back.
    for (auto& spare : spare_rows_) {
        spare->invalidate_layout();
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
    at_frame_boundary([&] { VListRefill::refill(*this); });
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
        VListMotion::fling(*this);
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
        VListMotion::drag(*this);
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
