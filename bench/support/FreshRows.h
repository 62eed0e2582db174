#pragma once

#include <memory>

#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"

// A screen's rows as the kinetic list made them before it kept them: every
// row that comes in is made by the screen anew, every row that leaves is
// destroyed. The reference of the benchmarks of lists that reuse rows.
class FreshRows : public skin::VListItemProvider {
public:
    explicit FreshRows(skin::VListItemProvider& rows) : rows_(rows) {}

    // Takes the list over from the screen, at the same row.
    void serve(skin::VList& list) {
        const int at = list.row_above() + 1;
        list.set_provider(this);
        list.scroll_to(at);
    }

    void on_select(skin::VList* list, const int& index) override { rows_.on_select(list, index); }
    void create_item(std::unique_ptr<skin::ListItem>& out, skin::VList* list, int index) override {
        rows_.create_item(out, list, index);
    }

private:
    skin::VListItemProvider& rows_;
};
