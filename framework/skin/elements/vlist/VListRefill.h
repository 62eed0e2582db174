#pragma once

#include <cstddef>

#include "framework/skin/SkinNamespace.h"

namespace skin {

class VList;
struct VListState;

// How a kinetic list keeps rows covering its viewport: it makes the rows
// that scroll into view from its provider, above and below, and destroys
// the rows that scrolled out, keeping the rows in view where they are. A
// list that grows with its content is kept from scrolling past either end.
//
// Stateless: the rows, their indices and heights live in the list's state.
class VListRefill {
public:
    // Rows of height 0 never fill the viewport; one refill makes at most
    // VList::kRefillMargin of them, so that it cannot make every row of the
    // data. The rest come with the following refills.
    static void refill(VList& list, VListState& state);
    // A list that grows with its content has nothing to scroll: its content
    // stays between the borders and stops there.
    static void grow_clamp(VList& list, VListState& state);
    // The most rows a fling can show at once, from the smallest row in view:
    // as many as fill the viewport and one cut at either end, at most the
    // count; 0 without rows. Makes room for them in the rows, with rows
    // still resizing and rows of height 0 beside, so that no refill grows
    // them.
    static size_t make_room_for_fling(const VList& list, VListState& state);

private:
    static bool prepend_row(VList& list, VListState& state, int& empty_budget);
    static void refill_above(VList& list, VListState& state, int& empty_budget);
    static void drop_above(VListState& state);
    static void refill_below(VListState& state, double viewport, int& empty_budget);
    static void drop_below(VListState& state, double viewport);
    static void close_bottom_gap(VList& list, VListState& state, double viewport,
                                 int& empty_budget);
};

}  // namespace skin
