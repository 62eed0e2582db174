/*
 * Holds a list's row and scroll state, which reset clears in one go: rows, press, highlight, the
 * row window, heights, scroll position and velocity, with a refill marked pending. The constructor
 * starts with no items. set_provider resets with the current count, so no row made for the old
 * provider is kept, and it clears the selection. Loading, ticks, drawing, layout and input go to
 * Node's handling.
 */
#include "framework/skin/elements/VList.h"

#include "framework/skin/Properties.h"
#include "framework/skin/SkinRecord.h"

VList::VList() {
    reset(0);
}

VList::~VList() = default;

void VList::set_provider(VListItemProvider* new_provider) {
    provider_ = new_provider;
    reset(count_);
    selected_index = -1;
}

void VList::reset(int new_count) {
    count_ = new_count;
    rows_.clear();
    pressed_row_ = nullptr;
    highlight_position_ = -1.0;
    row_above_ = -1;
    row_after_ = 0;
    materialised_height_ = 0;
    target_height_ = 0;
    resizing_rows_ = 0;
    // Scrolling restarts at the list's own border rather than at 0.
    scroll_position_ = scroll_border_min;
    velocity_ = 0.0;
    refill_pending_ = true;
}

void VList::scroll_to(int) {}
void VList::refresh_item(int) {}
void VList::rebind_all() {}
void VList::remove_item(int) {}
bool VList::insert_item(int) {
    return false;
}
void VList::scroll_fraction(double& start, double& end) const {
    start = 0.0;
    end = 1.0;
}
double VList::pointer_fraction(const Node& node, const PointerEvent& event) {
    // Where the pointer is down the node, from 0 at its top edge: a node at y 100 and 40 high
    // gives 0.25 for a pointer at y 110, and a node under 1 high gives 0.
    return node.height < 1 ? 0.0 : static_cast<double>(event.y - node.y) / node.height;
}
std::pair<int, int> VList::visible_rows() const {
    return {-1, -1};
}
std::pair<int, int> VList::visible_extent() const {
    return {0, 0};
}
bool VList::position_of(double, double&, double&) const {
    return false;
}
double VList::index_at(double) const {
    return -1.0;
}
int VList::next_selectable(double position, bool) const {
    // Rounds half up for positive positions, so 2.5 gives 3; the cast truncates toward zero, so
    // -0.7 gives 0.
    return static_cast<int>(position + 0.5);
}
void VList::load(Properties& properties, SkinRecord record) {
    Node::load(properties, record);
}
void VList::on_visible_changed(bool now_visible) {
    Node::on_visible_changed(now_visible);
}
void VList::tick(double seconds) {
    Node::tick(seconds);
}
void VList::draw_content(const Canvas& canvas, Point origin) {
    Node::draw_content(canvas, origin);
}
void VList::layout_x() {
    Node::layout_x();
}
void VList::layout_y() {
    Node::layout_y();
}
void VList::measure_height(Range& range) {
    Node::measure_height(range);
}
bool VList::on_pointer_move(const PointerEvent& event) {
    return Node::on_pointer_move(event);
}
bool VList::on_pointer_button(const PointerEvent& event) {
    return Node::on_pointer_button(event);
}
bool VList::on_key(const KeyEvent& event) {
    return Node::on_key(event);
}
ListItem* VList::item_at(int) const {
    return nullptr;
}
