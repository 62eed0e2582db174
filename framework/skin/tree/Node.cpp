/*
 * Implements the node tree: child ownership and removal, inherited visibility and enabled state,
 * two-pass layout and lazy measurement, pointer capture and key routing, and drawing through an
 * optional cache or transition. A placement is set_x then set_y on each node, each recursing
 * through layout_x or layout_y into the children. layout_pending is raised by set_x and
 * invalidate_layout and cleared only by set_y, so both axes must be placed in that order. Per-axis
 * measures are cached, marked stale by preferred -1 and rebuilt on demand. Dirty and pending flags
 * climb to the root, where needs_redraw sees any change below.
 */
#include "framework/skin/tree/Node.h"

#include <algorithm>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/io/OutputStream.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/skin/tree/NodeListener.h"

namespace skin {

namespace {

// preferred -1 is the mark width_range and height_range test for staleness.
constexpr Node::Range stale_range{-1, 0};

// Where the node draws nothing, its cache keeps this colour, which a keyed
// copy leaves transparent.
constexpr int key_red = 255;
constexpr int key_green = 0;
constexpr int key_blue = 255;

// A function-local static, built on first use and shared by every cached node that has no cache_op
// of its own.
const PixelOp& plain_copy() {
    static const CopyOp op;
    return op;
}

}  // namespace

Node::Node() = default;

// Finds its own index in the parent's list by pointer, which remove_child needs, then deletes its
// children; those are detached first, so their destructors skip this search.
Node::~Node() {
    if (parent) {
        auto& siblings = parent->children;
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].get() == this) {
                parent->remove_child(this, static_cast<int>(i));
                break;
            }
        }
    }
    delete_children();
}

void Node::remove_child(Node* child, int index) {
    // Clearing the capture keeps later pointer events from reaching the dying child.
    if (captured == child) {
        captured = nullptr;
    }
    invalidate_layout();
    // The child's destructor is already running: give up ownership first.
    children[index].release();
    children.erase(children.begin() + index);
}

void Node::insert_child(std::unique_ptr<Node> child, int index) {
    child->parent = this;
    // The child starts from this node's effective flags, so a child inserted under a hidden parent
    // is effectively hidden at once.
    child->parent_enabled = effectively_enabled();
    child->parent_visible = effectively_visible();
    children.insert(children.begin() + index, std::move(child));
    // When layout is already pending here, the upward invalidation is skipped and cached ranges
    // are left as they are.
    if (!layout_pending) {
        invalidate_layout();
    }
}

void Node::delete_children() {
    // A capture must never outlive the child it names.
    captured = nullptr;
    // The list is emptied before any child dies, and each child's parent is cleared before its
    // reset, so no child destructor walks or edits this list.
    std::vector<std::unique_ptr<Node>> doomed;
    doomed.swap(children);
    for (auto& child : doomed) {
        child->parent = nullptr;
        child.reset();
    }
}

void Node::mark_measures_stale() {
    cached_width = stale_range;
    cached_height = stale_range;
    layout_pending = true;
}

void Node::invalidate_layout() {
    // Walks the parent chain, so each ancestor's cached ranges go stale and its layout is marked
    // pending.
    for (Node* node = this; node; node = node->parent) {
        node->mark_measures_stale();
    }
}

void Node::make_dirty() {
    for (Node* node = this; node; node = node->parent) {
        node->dirty = true;
    }
}

void Node::set_visible(bool value) {
    if (visible == value) {
        return;
    }
    const bool before = effectively_visible();
    visible = value;
    // The handler fires only when the effective state flips; showing a child under a hidden parent
    // changes its own flag and nothing else.
    if (effectively_visible() != before) {
        on_visible_changed(effectively_visible());
    }
    make_dirty();
    // The parent hears of every change to the own flag, even one that changes nothing effectively.
    if (parent) {
        parent->on_child_visibility_changed();
    }
}

void Node::set_visible_with_animation(bool value) {
    if (visible == value) {
        return;
    }
    // Showing sets the flag before the transition starts, so the snapshot draws the node; hiding
    // clears it afterwards, since a running transition still draws a hidden node.
    if (value) {
        set_visible(true);
    }
    // A call during a running transition reverses its direction instead of restarting it; with no
    // transition this is plain set_visible.
    if (animation && animation->running()) {
        animation->direction = -animation->direction;
    } else if (animation) {
        start_animation(value ? 1 : -1);
    }
    if (!value) {
        set_visible(false);
    }
}

// The snapshot must show the node where it will stand, so pending layout
// is done first, from the root down.
void Node::start_animation(int moving) {
    Node* root = this;
    while (root->parent) {
        root = root->parent;
    }
    // Re-places the root at its current rectangle; set_x and set_y return early unless something
    // changed or layout is pending, so only pending layout is done.
    root->set_x(root->x, root->width);
    root->set_y(root->y, root->height);
    if (cache_op) {
        // The transition blends with its own copy of the cache's pixel op.
        animation->op = cache_op->clone();
    }
    animation->start(nullptr, moving, &render_cache());
}

void Node::set_enabled(bool value) {
    if (enabled == value) {
        return;
    }
    const bool before = effectively_enabled();
    enabled = value;
    if (effectively_enabled() != before) {
        on_enabled_changed(effectively_enabled());
    }
    make_dirty();
}

void Node::on_enabled_changed(bool) {
    // Pushes this node's effective state down; a child whose own flag is false does not flip and
    // is not notified, so the recursion stops there.
    for (auto& child : children) {
        const bool before = child->effectively_enabled();
        child->parent_enabled = effectively_enabled();
        if (child->effectively_enabled() != before) {
            child->on_enabled_changed(child->effectively_enabled());
        }
    }
    make_dirty();
}

void Node::on_visible_changed(bool now_visible) {
    for (auto& child : children) {
        const bool before = child->effectively_visible();
        child->parent_visible = effectively_visible();
        if (child->effectively_visible() != before) {
            child->on_visible_changed(child->effectively_visible());
        }
    }
    // On hide the cache surface is shrunk to nothing and any pointer capture is cancelled; the
    // capture is cleared before the holder gets the cancelled event.
    if (!now_visible) {
        cache_surface.recreate(Size{0, 0});
        if (Node* holder = captured) {
            captured = nullptr;
            PointerEvent cancel;
            cancel.cancelled = true;
            holder->on_pointer_button(cancel);
        }
    }
    make_dirty();
}

void Node::set_text_by_id(const WString& wanted, const WString& text) {
    for (auto& child : children) {
        child->set_text_by_id(wanted, text);
    }
}

void Node::tick(double seconds) {
    // While this node's transition runs, its children are not ticked.
    if (animation && animation->running()) {
        animation->advance(seconds);
        make_dirty();
        return;
    }
    for (auto& child : children) {
        child->tick(seconds);
    }
}

void Node::set_x(int new_x, int new_width) {
    // The early return lets a caller re-place a node at the same rectangle cheaply unless layout
    // is pending.
    if (new_x == x && new_width == width && !layout_pending) {
        return;
    }
    x = new_x;
    width = new_width;
    // Stays raised until set_y clears it, so set_y never skips after set_x.
    layout_pending = true;
    // A new width can change the height that text needs.
    cached_height = stale_range;
    dirty = true;
    // The listener hears the new width before the children are laid out.
    if (listener) {
        listener->on_layout_x(this, width);
    }
    layout_x();
}

void Node::set_y(int new_y, int new_height) {
    if (new_y == y && new_height == height && !layout_pending) {
        return;
    }
    y = new_y;
    height = new_height;
    layout_pending = false;
    dirty = true;
    if (listener) {
        listener->on_layout_y(this, height);
    }
    layout_y();
}

Node::Range Node::width_range() {
    // The range is reset to zero before measuring because the measure functions only raise it.
    if (cached_width.preferred == -1) {
        cached_width = Range{};
        measure_width(cached_width);
    }
    return cached_width;
}

Node::Range Node::height_range() {
    if (cached_height.preferred == -1) {
        cached_height = Range{};
        measure_height(cached_height);
    }
    return cached_height;
}

void Node::set_border_min(Point value) {
    if (border_min == value) {
        return;
    }
    border_min = value;
    invalidate_layout();
}

void Node::set_design_size(Point value) {
    if (design_size == value) {
        return;
    }
    design_size = value;
    invalidate_layout();
}

// MAX_SIDE child, preferred 40, border_max 10, width 100: size min(40, 90) = 40, offset 50, placed
// at x + 50 since positions are in root coordinates.
void Node::layout_x() {
    for (auto& child : children) {
        const Range range = child->width_range();
        const int size = layout_size(child->anchor_x, child->border_min.x, range.preferred,
                                     child->border_max.x, width);
        const int offset =
            layout_position(child->anchor_x, child->border_min.x, size, child->border_max.x, width);
        child->set_x(x + offset, size);
    }
}

void Node::layout_y() {
    for (auto& child : children) {
        const Range range = child->height_range();
        const int size = layout_size(child->anchor_y, child->border_min.y, range.preferred,
                                     child->border_max.y, height);
        const int offset = layout_position(child->anchor_y, child->border_min.y, size,
                                           child->border_max.y, height);
        child->set_y(y + offset, size);
    }
}

namespace {

// Child preferred 40, minimum 30, margins 5 and 5: contribution 50, minimum 50+30-40 = 40.
// Children overlap rather than line up, so the parent takes the largest, not the sum. A _NO_SIZE
// child contributes 0 and its minimum term is usually below zero, so it raises nothing.
void raise_by_child(Node::Range& range, const Node::Range& child, LayoutMode mode, int border_min,
                    int border_max) {
    const int contribution = layout_contribution(mode, border_min, child.preferred, border_max);
    range.preferred = std::max(range.preferred, contribution);
    range.minimum = std::max(range.minimum, contribution + child.minimum - child.preferred);
}

}  // namespace

void Node::measure_width(Range& range) {
    // The design size is a floor for both preferred and minimum, before any child is counted.
    range.preferred = std::max(range.preferred, design_size.x);
    range.minimum = std::max(range.minimum, design_size.x);
    for (auto& child : children) {
        raise_by_child(range, child->width_range(), child->anchor_x, child->border_min.x,
                       child->border_max.x);
    }
}

void Node::measure_height(Range& range) {
    range.preferred = std::max(range.preferred, design_size.y);
    range.minimum = std::max(range.minimum, design_size.y);
    for (auto& child : children) {
        raise_by_child(range, child->height_range(), child->anchor_y, child->border_min.y,
                       child->border_max.y);
    }
}

bool Node::contains(Point point) const {
    // Half-open on both axes, so adjacent siblings never both contain a shared edge point.
    return x <= point.x && point.x < x + width && y <= point.y && point.y < y + height;
}

Node* Node::find_child(const WString& wanted) const {
    // This node's own id is not compared, only descendants'.
    for (const auto& child : children) {
        if (child->id == wanted) {
            return child.get();
        }
    }
    for (const auto& child : children) {
        if (Node* found = child->find_child(wanted)) {
            return found;
        }
    }
    return nullptr;
}

bool Node::on_pointer_move(const PointerEvent& event) {
    // Moves reach only the chain of nodes that took the press.
    return captured ? captured->on_pointer_move(event) : false;
}

bool Node::offer_button(const PointerEvent& event) {
    const Point at{event.x, event.y};
    // Children are tried last first and the first one that accepts wins; hidden, disabled or
    // missed ones are skipped, and capture is taken only on a press the child accepts.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node* child = it->get();
        if (!child->contains(at) || !child->effectively_visible() ||
            !child->effectively_enabled()) {
            continue;
        }
        if (child->on_pointer_button(event)) {
            if (event.pressed) {
                captured = child;
            }
            return true;
        }
    }
    return false;
}

bool Node::on_pointer_button(const PointerEvent& event) {
    // With no capture the event is offered by hit test; once captured, further presses go to the
    // holder and count as handled even if it declines.
    if (!captured) {
        return offer_button(event);
    }
    Node* holder = captured;
    if (event.pressed && !event.cancelled) {
        holder->on_pointer_button(event);
        return true;
    }
    // The gesture ends here: the capture goes before the holder hears of it,
    // so that the holder may delete itself or start a new gesture.
    captured = nullptr;
    holder->on_pointer_button(event);
    return true;
}

bool Node::on_key(const KeyEvent& event) {
    for (auto& child : children) {
        // Only the child's own visible flag is tested, not the inherited one or the enabled state;
        // the first child to take the key ends the search.
        if (child->visible && child->on_key(event)) {
            return true;
        }
    }
    return false;
}

bool Node::on_text_input(const WString&) {
    return false;
}

void Node::place(int new_width, int new_height) {
    // A root is placed at the origin, x before y as placement requires.
    set_x(0, new_width);
    set_y(0, new_height);
}

void Node::draw(Canvas& canvas) {
    draw(canvas, Point{0, 0});
}

bool Node::needs_redraw() const {
    return dirty || layout_pending;
}

void Node::draw(const Canvas& canvas, Point origin) {
    // A running transition returns before dirty is cleared, so the node keeps asking for redraws
    // until it ends.
    if (animation && animation->running()) {
        animation->render(canvas, origin);
        return;
    }
    if (visible) {
        if (cache) {
            render_cache().blit(canvas, origin, cache_op ? *cache_op : plain_copy());
        } else {
            draw_content(canvas, origin);
        }
    }
    // Cleared even when hidden, since nothing of the node remains to draw.
    dirty = false;
}

void Node::draw_content(const Canvas& canvas, Point origin) {
    // Children hold root coordinates, so subtracting this node's position gives offsets from
    // origin: node at (100,50), child at (110,60), origin (0,0) draws the child at (10,10), as a
    // cache surface needs.
    const Point own{x, y};
    for (auto& child : children) {
        child->draw(canvas, origin + Point{child->x, child->y} - own);
    }
}

RenderSurface& Node::render_cache() {
    // A transition may have taken the pixels of a clean cache (a form the
    // stack shows that was visible already): those are drawn again.
    if (cache && !dirty && !cache_surface.is_empty()) {
        return cache_surface;
    }
    // Otherwise the surface is resized to the node, filled with the key colour and drawn with the
    // node's corner at (0,0).
    cache_surface.recreate(Size{width, height});
    fill_rect(cache_surface, Point{0, 0}, Size{width, height}, key_red, key_green, key_blue, 255);
    draw_content(cache_surface, Point{0, 0});
    return cache_surface;
}

// One tab per depth level; rs.size is the cache surface's size, 0 by 0 after a hide.
void Node::dump(OutputStream& out, int indent) const {
    for (int i = 0; i < indent; ++i) {
        out << "\t";
    }
    const Size cached = cache_surface.surface_size();
    out << "{" << id << "} position=" << x << " " << y << " size=" << width << " " << height
        << " design_size=" << design_size << " rs.size=" << cached.width << " " << cached.height
        << "\n";
    for (const auto& child : children) {
        child->dump(out, indent + 1);
    }
}

}  // namespace skin
