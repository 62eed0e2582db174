#include "shell/pages/MultiIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/ClipScope.h"
#include "framework/foundation/motion/Approach.h"
#include "framework/foundation/strings/Numbers.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/SkinRecord.h"
#include "framework/skin/tree/Binding.h"
#include "shell/pages/PageItem.h"

namespace panemo {

namespace {

// In edit mode each icon circles this many pixels round its place, in eight
// steps a frame apart; neighbouring slots are out of step with each other.
constexpr double kWobbleRadius = 1.3;
constexpr int kWobblePhaseStep = 27;
constexpr int kWobbleSteps = 8;
// A pressed icon is let go when one step of the finger is longer than this
// (squared pixels): a finger that starts to swipe does not click.
constexpr int kCancelDistanceSquared = 10;
// The finger holds a dragged icon half way across, a quarter from its bottom.
constexpr double kHoldAcross = 0.5;
constexpr double kHoldDown = 0.75;

PointerEvent cancelled_release() {
    PointerEvent event;
    event.cancelled = true;
    return event;
}

// Moves the point toward the target along the straight line by step, not
// past it; false when it stood on the target already.
bool move_toward(double& px, double& py, double tx, double ty, double step) {
    const double dx = px - tx;
    const double dy = py - ty;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance == 0.0) {
        return false;
    }
    const double left = std::max(0.0, distance - step);
    px = tx + dx * left / distance;
    py = ty + dy * left / distance;
    return true;
}

int floor_int(double value) {
    return static_cast<int>(std::floor(value));
}

}  // namespace

MultiIcon::MultiIcon() = default;

MultiIcon::~MultiIcon() {
    dragged_.reset();
    pages_.clear();
}

void MultiIcon::load(Properties& properties, SkinRecord record) {
    Node::load(properties, record);
    bind_child_or_throw(bottom_panel_, *this, u"bottom_panel", nullptr);
    bind_dots();
    bottom_border_ = border_max;
}

void MultiIcon::bind_dots() {
    for (int i = 0; i < kMaxPages; ++i) {
        Node*& dot = dots_[static_cast<size_t>(i)];
        bind_child_or_throw(dot, *this, u"dot" + format_int(i).wide(), nullptr);
        MultiNode*& state = dot_states_[static_cast<size_t>(i)];
        bind_child_or_throw(state, *dot, u"MultiIcon", nullptr);
        state->multinode_listener = nullptr;
        Text*& text = dot_texts_[static_cast<size_t>(i)];
        bind_child_or_throw(text, *dot, u"text", nullptr);
        text->set_text(format_int(i + 1).wide());
    }
}

void MultiIcon::tick(double seconds) {
    Node::tick(seconds);
    tracker_.tick(seconds);
    if (position_ != target_) {
        approach(position_, target_, kScrollSpeed * seconds);
        mark_dirty("make_dirty life_cycle 1\n");
    }
    const bool held = tracker_.pressed() && tracker_.hold_time() > kHoldSeconds;
    if (!drag_mode_ && held) {
        enter_edit_mode();
    } else if (drag_mode_ && held && !dragged_) {
        lift_icon();
    }
    // A finger held still sends nothing, and the run loop sleeps without
    // frames: the hold time grows only while ticks are asked for.
    if (tracker_.pressed() && tracker_.hold_time() >= 0.0 && !dragged_) {
        if (Application* app = Application::instance()) {
            app->request_tick();
        }
    }
    ++frame_;
    // The wobble of edit mode never rests.
    if (glide_icons(seconds) || drag_mode_) {
        mark_dirty("make_dirty life_cycle 4\n");
    } else if (shown_icon_changed()) {
        make_dirty();
    }
    show_dots();
}

// The icons belong to the pages, not to the node tree, so what changes in
// one (a status tick's new reading) does not reach the form by itself. At
// rest only the page in view shows: one of its icons that changed since it
// was last drawn has the pages drawn; an icon whose state stayed as it was
// draws nothing.
bool MultiIcon::shown_icon_changed() const {
    const int page = current_page();
    if (position_ != target_ || page < 0 || page >= pages_.count()) {
        return false;
    }
    const Page& shown = pages_.pages()[static_cast<size_t>(page)];
    return std::any_of(shown.begin(), shown.end(), [](const std::unique_ptr<PageItem>& icon) {
        return icon && icon->needs_redraw();
    });
}

void MultiIcon::enter_edit_mode() {
    if (PageItem* icon = pressed_) {
        pressed_ = nullptr;
        icon->on_pointer_button(cancelled_release());
    }
    drag_mode_ = true;
    tap_armed_ = false;
    set_edit_mode_of_icons(true);
    // An empty page at the end, so that there is always somewhere to drag
    // to; the view stands on whole pages first.
    if (page_count() < max_pages_) {
        target_ = target_page();
        position_ = current_page();
        pages_.add_page();
    }
    mark_dirty("make_dirty life_cycle 2\n");
}

// The press that opened edit mode is still held: the icon under it follows
// the finger from now on. Its slot stays, empty.
void MultiIcon::lift_icon() {
    const int page = target_page();
    const int cell = cell_at(container_point(tracker_.last_position()));
    if (!icon_at(page, cell)) {
        return;
    }
    dragged_ = std::move(pages_.pages()[static_cast<size_t>(page)][static_cast<size_t>(cell)]);
    edge_armed_ = true;
    mark_dirty("make_dirty life_cycle 3\n");
}

bool MultiIcon::glide_icons(double seconds) {
    const double step = kGlideSpeed * seconds;
    const int cell_width = width / columns_;
    const int cell_height = height / rows_;
    bool moved = false;
    for (Page& page : pages_.pages()) {
        for (size_t i = 0; i < page.size(); ++i) {
            PageItem* icon = page[i].get();
            if (!icon) {
                continue;
            }
            icon->set_x(0, cell_width);
            icon->set_y(0, cell_height);
            const int cell = static_cast<int>(i);
            const double to_x = (cell % columns_) * cell_width;
            const double to_y = (cell / columns_) * cell_height;
            moved = move_toward(icon->grid_x, icon->grid_y, to_x, to_y, step) || moved;
        }
    }
    if (dragged_) {
        const Point finger = container_point(tracker_.last_position());
        const double to_x = finger.x - dragged_->width * kHoldAcross;
        const double to_y = finger.y - dragged_->height * kHoldDown;
        moved = move_toward(dragged_->grid_x, dragged_->grid_y, to_x, to_y, step) || moved;
    }
    return moved;
}

void MultiIcon::show_dots() {
    const int count = page_count();
    const int current = current_page();
    for (int i = 0; i < kMaxPages; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (!dots_[at]) {
            continue;
        }
        dots_[at]->set_visible(i < count);
        dot_states_[at]->set_state(i == current ? 1 : 0, 0);
    }
}

void MultiIcon::draw_content(const Canvas& canvas, Point origin) {
    Node::draw_content(canvas, origin);
    // The pages form a ring: left of the first page the last one is drawn.
    const int64_t strip = static_cast<int64_t>(page_count()) * width;
    if (strip > 0) {
        const std::vector<Page>& pages = pages_.pages();
        for (size_t k = 0; k < pages.size(); ++k) {
            const double page_left = (static_cast<double>(k) - position_) * width;
            int phase = 0;
            for (const auto& slot : pages[k]) {
                if (slot) {
                    draw_icon(canvas, origin, *slot, page_left, phase, strip);
                }
                phase += kWobblePhaseStep;
            }
        }
    }
    if (dragged_) {
        const Point at{static_cast<int>(dragged_->grid_x), static_cast<int>(dragged_->grid_y)};
        dragged_->draw_content(canvas, origin + at);
    }
}

void MultiIcon::draw_icon(const Canvas& canvas, Point origin, PageItem& icon, double page_left,
                          int phase, int64_t strip) const {
    // Drawn (or out of sight) with the pages: a later change is a new one.
    icon.dirty = false;
    double left = page_left + icon.grid_x;
    double top = icon.grid_y;
    if (drag_mode_) {
        const double angle =
            ((phase + frame_) % kWobbleSteps) * (2.0 * std::numbers::pi / kWobbleSteps);
        left += std::cos(angle) * kWobbleRadius;
        top += std::sin(angle) * kWobbleRadius;
    }
    int64_t column = static_cast<int64_t>(left) % strip;
    if (column < 0) {
        column += strip;
    }
    if (column + icon.width > strip) {
        column -= strip;
    }
    const Point at = origin + Point{static_cast<int>(column), static_cast<int>(top)};
    Canvas clipped = canvas;
    ClipScope clip(clipped, at, Size{icon.width, icon.height});
    if (clipped.clip_left() >= clipped.clip_right() ||
        clipped.clip_top() >= clipped.clip_bottom()) {
        return;
    }
    icon.draw_content(clipped, at);
}

int MultiIcon::cell_at(Point point) const {
    // A container narrower than its grid still maps every point somewhere.
    const int cell_width = std::max(1, width / columns_);
    const int cell_height = std::max(1, height / rows_);
    const int column = std::clamp(point.x / cell_width, 0, columns_ - 1);
    const int row = std::clamp(point.y / cell_height, 0, rows_ - 1);
    return column + columns_ * row;
}

bool MultiIcon::on_pointer_move(const PointerEvent& event) {
    tracker_.add_sample(event);
    if (dragged_) {
        drag_to(event);
    } else {
        swipe(event);
    }
    mark_dirty("make_dirty mouse_move 2\n");
    return true;
}

void MultiIcon::drag_to(const PointerEvent& event) {
    const Point delta = tracker_.last_delta();
    dragged_->grid_x += delta.x;
    dragged_->grid_y += delta.y;
    // Holding the icon at a side turns one page; leaving the side and
    // coming back turns the next.
    const int at = event.x - x;
    const bool right = at > width - kEdgeZone;
    const bool left = at < kEdgeZone;
    if (right && edge_armed_) {
        target_ += 1.0;
        edge_armed_ = false;
    } else if (left && edge_armed_) {
        target_ -= 1.0;
        edge_armed_ = false;
    } else if (!right && !left) {
        edge_armed_ = true;
    }
    pages_.compact();
    add_icon(target_page(), drop_index(), nullptr);
}

void MultiIcon::swipe(const PointerEvent& event) {
    const Point delta = tracker_.last_delta();
    if (tracker_.pressed()) {
        // Past either end the strip follows the finger at half speed.
        const bool beyond = position_ < 0.0 || position_ > page_count() - 1;
        if (width != 0) {
            position_ -= delta.x * (beyond ? 0.5 : 1.0) / width;
        }
        target_ = position_;
    }
    if (PageItem* icon = pressed_) {
        icon->on_pointer_move(relative_to(*icon, event));
        if (delta.x * delta.x + delta.y * delta.y > kCancelDistanceSquared) {
            pressed_ = nullptr;
            icon->on_pointer_button(cancelled_release());
        }
        mark_dirty("make_dirty mouse_move 1\n");
    }
}

bool MultiIcon::on_pointer_button(const PointerEvent& event) {
    tracker_.on_pointer(event);
    if (drag_mode_ && event.pressed && !tap_armed_) {
        tap_armed_ = true;
        tap_press_ = event;
    }
    if (drag_mode_ && !event.pressed && tap_armed_ &&
        std::abs(int64_t{event.time} - tap_press_.time) < kDeleteTapMs) {
        tap_armed_ = false;
        if (delete_tapped(event)) {
            return true;
        }
    }
    if (!drag_mode_ && event.pressed) {
        tap_armed_ = false;
        if (!pressed_) {
            pressed_ = icon_at(target_page(), cell_at(container_point({event.x, event.y})));
        }
        if (pressed_) {
            pressed_->on_pointer_button(relative_to(*pressed_, event));
            mark_dirty("make_dirty mouse_button 1\n");
        }
    }
    if (event.pressed && !event.cancelled) {
        return true;
    }
    tap_armed_ = false;
    // The release is the icon's click; the icon may change the pages.
    if (PageItem* icon = pressed_) {
        pressed_ = nullptr;
        icon->on_pointer_button(relative_to(*icon, event));
        mark_dirty("make_dirty mouse_button 2\n");
    }
    if (!force_drop()) {
        snap_or_fling();
    }
    return true;
}

bool MultiIcon::delete_tapped(const PointerEvent& event) {
    const int page = target_page();
    const Point at = container_point({event.x, event.y});
    const int cell = cell_at(at);
    PageItem* icon = icon_at(page, cell);
    if (!icon) {
        return false;
    }
    const Point corner{(cell % columns_) * (width / columns_),
                       (cell / columns_) * (height / rows_)};
    if (!icon->hit_delete(at - corner)) {
        return false;
    }
    remove_icon(page, cell);
    ++arrangement_changes_;
    return true;
}

// A flick of at least one container width a second goes one page onward in
// its direction; anything slower settles on the nearest page.
void MultiIcon::snap_or_fling() {
    const double speed = tracker_.velocity_x();
    const double widths = width == 0 ? 0.0 : std::floor(std::abs(speed / width));
    if (widths != 0.0) {
        target_ = speed > 0 ? std::ceil(position_) : std::floor(position_);
    } else {
        target_ = std::floor(position_ + 0.5);
    }
}

bool MultiIcon::force_drop() {
    if (!dragged_) {
        return false;
    }
    pages_.compact();
    const int page = target_page();
    const int index = drop_index();
    add_icon(page, index, std::move(dragged_));
    ++arrangement_changes_;
    if (page == page_count() - 1) {
        pages_.add_page();
    }
    mark_dirty("make_dirty force_drop\n");
    return true;
}

int MultiIcon::drop_index() const {
    const int cell = cell_at(container_point(tracker_.last_position()));
    if (cell < 0) {
        return 0;
    }
    return std::min(cell, std::min(icon_count(target_page()), per_page_));
}

void MultiIcon::stop_drag_mode() {
    target_ = target_page();
    position_ = current_page();
    force_drop();
    // The view stays on the same icons while the empty pages before it go.
    int kept = 0;
    std::vector<Page>& pages = pages_.pages();
    for (auto page = pages.begin(); page != pages.end();) {
        if (!page->empty()) {
            ++kept;
            ++page;
            continue;
        }
        if (position_ > kept) {
            position_ -= 1.0;
            target_ -= 1.0;
        }
        page = pages.erase(page);
    }
    drag_mode_ = false;
    set_edit_mode_of_icons(false);
    target_ = std::max(0, std::min(floor_int(target_), page_count() - 1));
    mark_dirty("make_dirty stop_drag_mode\n");
    tap_armed_ = false;
}

void MultiIcon::set_edit_mode_of_icons(bool on) {
    pages_.for_each_icon([on](PageItem& icon) { icon.set_edit_mode(on); });
}

void MultiIcon::add_icon(int page, int index, std::unique_ptr<PageItem> icon) {
    if (icon) {
        icon->set_visible(true);
        icon->set_bottom_visible(bottom_visible_);
    }
    pages_.insert(page, index, std::move(icon), per_page_, max_pages_);
}

std::unique_ptr<PageItem> MultiIcon::remove_icon(int page, int cell) {
    std::unique_ptr<PageItem> icon = pages_.take(page, cell);
    if (icon) {
        if (icon.get() == pressed_) {
            pressed_ = nullptr;
        }
        icon->set_visible(false);
    }
    return icon;
}

void MultiIcon::set_grid(int columns, int rows, int per_page) {
    // A small or rotated screen can ask for no cells at all; the grid keeps
    // one, so that the cell mapping never divides by zero.
    columns_ = std::max(columns, 1);
    rows_ = std::max(rows, 1);
    per_page_ = std::max(per_page, 1);
    make_dirty();
    // Surplus moves on to later pages; nothing moves back when the grid grows.
    pages_.spread(per_page_);
}

void MultiIcon::settle_icons() {
    // A glide for all time ends on the cell.
    glide_icons(std::numeric_limits<double>::infinity());
    make_dirty();
}

void MultiIcon::set_bottom_visible(bool visible) {
    bottom_visible_ = visible;
    pages_.for_each_icon([visible](PageItem& icon) { icon.set_bottom_visible(visible); });
    if (dragged_) {
        dragged_->set_bottom_visible(visible);
    }
    if (bottom_panel_) {
        bottom_panel_->set_visible(visible);
    }
    const Point border = visible ? bottom_border_ : Point{bottom_border_.x, 0};
    if (border != border_max) {
        border_max = border;
        invalidate_layout();
    }
}

int MultiIcon::icon_count(int page) const {
    return pages_.icon_count(page);
}

PageItem* MultiIcon::icon_at(int page, int index) const {
    return pages_.icon_at(page, index);
}

int MultiIcon::page_count() const {
    return pages_.count();
}

int MultiIcon::wrapped_page(double value) const {
    const int count = page_count();
    if (count == 0) {
        return 0;
    }
    const int page = floor_int(value) % count;
    return page < 0 ? page + count : page;
}

int MultiIcon::current_page() const {
    return wrapped_page(position_);
}

int MultiIcon::target_page() const {
    return wrapped_page(target_);
}

int MultiIcon::page_position() const {
    return floor_int(position_);
}

bool MultiIcon::is_drag_mode() const {
    return drag_mode_;
}

// Stepping past either end wraps to the first page, the strip sliding in
// from the side it left; a negative page within range counts from the end.
void MultiIcon::set_page(int page) {
    const int count = page_count();
    if (page <= -count) {
        position_ = 1.0;
        page = 0;
    }
    if (page >= count) {
        position_ = -1.0;
        page = 0;
    }
    target_ = page;
}

bool MultiIcon::save(ByteWriter& writer) {
    return pages_.save(writer);
}

PointerEvent MultiIcon::relative_to(const PageItem& icon, const PointerEvent& event) const {
    PointerEvent relative = event;
    relative.x = event.x - x - static_cast<int>(icon.grid_x);
    relative.y = event.y - y - static_cast<int>(icon.grid_y);
    return relative;
}

// Per-frame lines follow the log's last known state, as the frame
// statistics do, so that a frame reads no registry.
void MultiIcon::mark_dirty(const char* line) {
    make_dirty();
    if (log_is_on()) {
        log_stream() << line;
    }
}

}  // namespace panemo
