#pragma once

#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/foundation/core/Point.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "framework/skin/elements/vlist/VList.h"
#include "shell/PanemoNamespace.h"
#include "shell/store/ShellEvent.h"

namespace panemo {

// Every event the item store tells its listeners while it lives.
class ScreenEvents : public DocumentListener<ShellEvent> {
public:
    void on_document_refresh(const ShellEvent& event) override { events.push_back(event); }

    std::vector<ShellEvent> events;
};

// The screen point in the middle of a row the list shows; (-1, -1) when the
// row is not in view.
inline Point row_centre(const VList& list, int index) {
    if (!list.item_at(index)) {
        return {-1, -1};
    }
    int top = list.y + static_cast<int>(list.scroll_position());
    for (int i = list.row_above() + 1; i < index; ++i) {
        top += list.item_at(i)->height;
    }
    return {list.x + list.width / 2, top + list.item_at(index)->height / 2};
}

}  // namespace panemo
