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
    // The list's box became lower than old_height with the end in view:
    // the last row keeps its distance to the bottom, the room below it
    // taking the loss first, so that no row leaves the top while the box
    // has room for it. A list that showed its first row at its top keeps
    // that row in place instead, unless it keeps its end: its content reads
    // from its top, and the rest is reached by scrolling.
    static void follow_lower_box(VList& list, VListState& state, int old_height);
    // The most rows a fling can show at once, from the smallest row in view:
    // as many as fill the rows' reach and one cut at either end, at most the
    // count; 0 without rows. Makes room for them in the rows, with rows
    // still resizing and rows of height 0 beside, so that no refill grows
    // them.
    static size_t make_room_for_fling(const VList& list, VListState& state);

private:
    static bool prepend_row(VList& list, VListState& state, int& empty_budget);
    static void refill_above(VList& list, VListState& state, int& empty_budget);
    static void drop_above(VListState& state);
    static void refill_below(VListState& state, double reach, int& empty_budget);
    static void drop_below(VListState& state, double reach);
    // bottom: the bottom border's line, from the list's top.
    static void close_bottom_gap(VList& list, VListState& state, double bottom, int& empty_budget);
};

}  // namespace skin
