/*
 * Sizes a bar's "#line" child on each axis by a value kept between 0 and 1, and sizes the other
 * children at their preferred lengths. load finds the line and clears its listener. set_value only
 * stores the limited value and asks for a layout, and layout_x and layout_y then work out the
 * line's length from the extent left after its margins.
 */
#include "framework/skin/elements/Progress.h"

#include <cmath>

#include "framework/skin/file/Properties.h"

namespace skin {

void Progress::load(Properties& properties, SkinRecord record) {
    Node::load(properties, record);
    // Null when the skin has no "#line"; the layout then only places the other children.
    line = find_child(u"#line");
    if (line) {
        // The bar owns its line's placement.
        line->listener = nullptr;
    }
}

void Progress::set_value(double new_value) {
    // NaN counts as empty.
    const double limited = new_value >= 1.0 ? 1.0 : (new_value > 0.0 ? new_value : 0.0);
    // Only a real change asks for a layout, so setting the same value on every frame costs
    // nothing.
    if (limited == value) {
        return;
    }
    value = limited;
    invalidate_layout();
}

void Progress::layout_x() {
    place_children(Axis::x);
}

void Progress::layout_y() {
    place_children(Axis::y);
}

void Progress::place_children(Axis axis) {
    const bool on_x = axis == Axis::x;
    const int extent = on_x ? width : height;
    for (auto& child : children) {
        Node& node = *child;
        const LayoutMode mode = on_x ? node.anchor_x : node.anchor_y;
        const int low = on_x ? node.border_min.x : node.border_min.y;
        const int high = on_x ? node.border_max.x : node.border_max.y;
        int length = 0;
        if (&node == line) {
            const int borders = layout_contribution(mode, low, 0, high);
            // Example: an extent of 200, margins of 10 and a value of 0.25 give trunc(190 × 0.25)
            // = 47.
            const double scaled = std::trunc((extent - borders) * value);
            // Any result under 1 gives 0, including a negative one when the margins exceed the
            // extent.
            length = scaled >= 1.0 ? static_cast<int>(scaled) : 0;
        } else {
            length = on_x ? node.width_range().preferred : node.height_range().preferred;
        }
        const int size = layout_size(mode, low, length, high, extent);
        const int offset = layout_position(mode, low, size, high, extent);
        if (on_x) {
            node.set_x(x + offset, size);
        } else {
            node.set_y(y + offset, size);
        }
    }
}

}  // namespace skin
