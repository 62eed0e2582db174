#pragma once

#include "framework/foundation/core/Point.h"
#include "framework/skin/tree/Element.h"
#include "shell/PanemoNamespace.h"

namespace foundation {
class ByteWriter;
}

namespace panemo {

// What the icon pages hold: an element with a place on the pages that
// moves toward its cell, and the operations the pages call on it.
class PageItem : public Element {
public:
    // Writes the item's page-file record; nothing by default.
    virtual bool save(ByteWriter& writer, int page);
    virtual void set_edit_mode(bool on);
    virtual void set_bottom_visible(bool visible);
    // Whether the point (relative to the item's cell) hits its delete child.
    virtual bool hit_delete(Point point) = 0;

    // The item's position within the pages container.
    double grid_x{0.0};
    double grid_y{0.0};
    bool deletable{true};
};

}  // namespace panemo
