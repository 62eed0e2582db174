#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/skin/elements/vlist/VList.h"
#include "tests/support/TestSurfaces.h"

// A list's rows kept and bound again to other items must show what rows
// made for those items show. `draw` runs the screen's frames until it rests
// and returns its pixels.
//
// The list shows the rows from `first` on, then (its rows kept and bound
// again) those from `second` on: that is `rebound`. Then every row and kept
// row is dropped (the provider set again) and rows made afresh show the
// rows from `second` on: that is `fresh`. A row that still shows something
// of its first item makes the two differ.
struct ReboundRows {
    std::vector<uint16_t> rebound;
    std::vector<uint16_t> fresh;
    // Rows the list kept before the second binding: none means nothing was
    // rebound and the comparison proves nothing.
    size_t kept = 0;

    static ReboundRows of(skin::VList& list, int first, int second,
                          const std::function<std::vector<uint16_t>()>& draw) {
        ReboundRows out;
        list.scroll_to(first);
        draw();
        list.scroll_to(second);
        out.kept = list.spare_rows();
        out.rebound = draw();
        const int selected = list.selected_index;
        list.set_provider(list.provider());
        list.selected_index = selected;
        list.scroll_to(second);
        out.fresh = draw();
        return out;
    }
};
