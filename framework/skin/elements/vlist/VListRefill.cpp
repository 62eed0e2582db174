/*
 * Keeps the made rows covering the viewport. Each refill drops rows that lie wholly outside it,
 * makes new ones through the state's work helper from row_above upward and from row_after
 * downward, and adjusts the scroll position so that rows already shown keep their place. A budget
 * caps how many zero-height rows one pass makes. grow_clamp and follow_lower_box only move the
 * scroll position, and make_room_for_fling only reserves space in the rows.
 */
#include "framework/skin/elements/vlist/VListRefill.h"

#include <algorithm>
#include <memory>

#include "framework/skin/elements/vlist/VList.h"

namespace skin {

void VListRefill::refill(VList& list, VListState& state) {
    if (!list.provider()) {
        return;
    }
    const double reach = list.viewport_height();
    // Where the rows end when the list shows its end: its own box's bottom
    // border, also for a list that keeps rows beyond it.
    const double bottom = list.height - list.scroll_border_max;
    int empty_budget = VList::kRefillMargin;
    // Rows that left below go first, so that the rows coming in above can
    // be the same rows bound again.
    drop_below(state, reach);
    refill_above(list, state, empty_budget);
    // While the highlight glides up and the top has been reached, the content is not let below the
    // top border.
    if (state.highlight_speed < 0.0 && state.top_reached()) {
        state.scroll_position =
            std::min(state.scroll_position, static_cast<double>(list.scroll_border_min));
    }
    drop_above(state);
    refill_below(state, reach, empty_budget);
    // Likewise, while gliding down with the end made, the last row is not let above the bottom
    // border.
    if (state.highlight_speed > 0.0 && state.row_above != -1 && state.end_reached()) {
        state.scroll_position = std::max(state.scroll_position, bottom - state.materialised_height);
    }
    // The clamp above can push rows down past the reach, so they are dropped again.
    drop_below(state, reach);
    if (state.refill_pending) {
        close_bottom_gap(list, state, bottom, empty_budget);
        state.refill_pending = false;
    }
}

void VListRefill::grow_clamp(VList& list, VListState& state) {
    if (!list.grow) {
        return;
    }
    // Example: height 400, no borders and content 300 give lowest 100; if both ends are reached,
    // the end check sets 100 and the top check then sets 0, so short content rests at the top.
    const double lowest = list.height - list.scroll_border_max - state.materialised_height;
    if (state.end_reached() && lowest > state.scroll_position) {
        state.scroll_position = lowest;
        state.velocity = 0.0;
    }
    if (state.top_reached() && state.scroll_position > list.scroll_border_min) {
        state.scroll_position = list.scroll_border_min;
        state.velocity = 0.0;
    }
}

void VListRefill::follow_lower_box(VList& list, VListState& state, int old_height) {
    const int loss = old_height - list.height;
    if (loss <= 0 || !state.end_reached()) {
        return;
    }
    if (!list.keeps_end && state.top_reached() && list.top_overshoot() >= 0.0) {
        return;
    }
    const double room_below =
        old_height - list.scroll_border_max - state.target_height - state.scroll_position;
    state.scroll_position -= std::max(0.0, loss - std::max(0.0, room_below));
}

size_t VListRefill::make_room_for_fling(const VList& list, VListState& state) {
    // Smallest positive laid-out height; zero-height rows would give no bound.
    int smallest = 0;
    for (const VListState::Row& row : state.rows) {
        const int row_height = row.node->height;
        if (row_height > 0 && (smallest == 0 || row_height < smallest)) {
            smallest = row_height;
        }
    }
    if (smallest == 0) {
        return 0;
    }
    const auto fill = static_cast<size_t>(list.viewport_height() / smallest);
    // Example: a reach of 400 and a smallest row of 40 give 10, plus 2 for rows cut at the ends,
    // 12; a negative count counts as 0.
    const size_t rows = std::min(fill + 2, static_cast<size_t>(std::max(state.count, 0)));
    state.rows.reserve(
        std::max(VList::kSpareRoom,
                 rows + static_cast<size_t>(VList::kMostResizingRows + VList::kRefillMargin)));
    return rows;
}

// Makes the row with index row above and puts it first, without moving the
// list; false when the data has no such row any more (it is removed).
bool VListRefill::prepend_row(VList& list, VListState& state, int& empty_budget) {
    std::unique_ptr<ListItem> node = state.work.make_row(state.row_above);
    if (!node) {
        list.remove_item(state.row_above);
        return false;
    }
    const int node_height = node->height;
    // Only zero-height rows use up the budget, since they never advance the fill.
    empty_budget -= node_height == 0 ? 1 : 0;
    state.rows.insert(state.rows.begin(),
                      VListState::Row{std::move(node), static_cast<double>(node_height), false});
    state.materialised_height += node_height;
    state.target_height += node_height;
    --state.row_above;
    return true;
}

void VListRefill::refill_above(VList& list, VListState& state, int& empty_budget) {
    // A positive scroll position is empty space above the first row.
    while (!state.top_reached() && state.scroll_position > 0 && empty_budget > 0) {
        if (prepend_row(list, state, empty_budget)) {
            // The rows below keep their place.
            state.scroll_position -= state.rows.front().node->height;
        }
    }
}

void VListRefill::drop_above(VListState& state) {
    auto& rows = state.rows;
    // A row whose shown height is below -scroll_position lies wholly above the list's top.
    while (!rows.empty() && rows.front().shown_height < -state.scroll_position) {
        const int shown = VListState::whole(rows.front().shown_height);
        state.scroll_position += shown;
        state.materialised_height -= shown;
        state.target_height -= shown;
        // Rows being removed (index -1) leave row_above as it is, so the next prepend_row makes
        // the last live row that was dropped.
        if (rows.front().node->index != -1) {
            state.row_above = rows.front().node->index;
        }
        state.work.destroy_row(0);
    }
}

void VListRefill::refill_below(VListState& state, double reach, int& empty_budget) {
    while (!state.end_reached() && state.materialised_height + state.scroll_position < reach &&
           empty_budget > 0) {
        std::unique_ptr<ListItem> node = state.work.make_row(state.row_after);
        if (!node) {
            // A refused row shrinks the count; row_after is not advanced, so the same index is
            // asked for again unless the end is now reached.
            --state.count;
            continue;
        }
        const int node_height = node->height;
        empty_budget -= node_height == 0 ? 1 : 0;
        state.rows.push_back(
            VListState::Row{std::move(node), static_cast<double>(node_height), false});
        state.materialised_height += node_height;
        state.target_height += node_height;
        ++state.row_after;
    }
}

void VListRefill::drop_below(VListState& state, double reach) {
    auto& rows = state.rows;
    while (!rows.empty() &&
           state.materialised_height + state.scroll_position - rows.back().shown_height > reach) {
        const int shown = VListState::whole(rows.back().shown_height);
        state.materialised_height -= shown;
        state.target_height -= shown;
        if (rows.back().node->index != -1) {
            state.row_after = rows.back().node->index;
        }
        state.work.destroy_row(rows.size() - 1);
    }
}

// After a reset or a new layout the rows may end above the bottom border:
// the list moves down as far as the top allows, then rows from above fill
// the rest so that the last row ends at the border.
void VListRefill::close_bottom_gap(VList& list, VListState& state, double bottom,
                                   int& empty_budget) {
    // Example: bottom 400, rows 300, scroll 0, top border 0: the move down is capped at 0;
    // prepending a 60 row gives 360, then another 60 exceeds the remaining 40 and scroll goes to
    // -20, so the last row ends at 400.
    const double gap = bottom - state.materialised_height - state.scroll_position;
    if (gap > 0) {
        state.scroll_position =
            std::min(state.scroll_position + gap, static_cast<double>(list.scroll_border_min));
    }
    while (!state.top_reached() && state.materialised_height + state.scroll_position < bottom &&
           empty_budget > 0) {
        const double remaining = bottom - state.materialised_height - state.scroll_position;
        if (prepend_row(list, state, empty_budget)) {
            const int added = state.rows.front().node->height;
            if (added > remaining) {
                state.scroll_position -= added - remaining;
            }
        }
    }
}

}  // namespace skin
