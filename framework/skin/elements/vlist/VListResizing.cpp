/*
 * Animates row heights and fills index gaps between made rows around an anchor index that keeps
 * its place on screen. resize_rows ticks and lays out every row, moves each shown height toward
 * its node's height, and destroys rows marked for removal once they reach 0. It also rebuilds the
 * made and target heights and the count of rows still resizing. fill_gaps finds the missing index
 * ranges, orders them from the anchor outward and lets fill_gap insert new rows at height 0, which
 * resize_rows then grows in.
 */
#include "framework/skin/elements/vlist/VListResizing.h"

#include <algorithm>
#include <memory>

#include "framework/foundation/motion/Approach.h"
#include "framework/skin/elements/vlist/VList.h"

namespace skin {

// Moves every row's shown height toward its node's height; the rows above
// the anchor move the list so that the anchor keeps its place.
bool VListResizing::resize_rows(VListState& state, double seconds, int anchor) {
    const double step = VList::kRowGrowSpeed * seconds;
    bool changed = false;
    int previous = state.row_above;
    // Both totals are rebuilt from scratch as the rows are walked.
    state.materialised_height = 0;
    state.target_height = 0;
    for (size_t i = 0; i < state.rows.size();) {
        VListState::Row& row = state.rows[i];
        ListItem& node = *row.node;
        node.tick(seconds);
        const double old = row.shown_height;
        if (node.index == -1) {
            row.shown_height = std::max(0.0, old - step);
            const double shrink = old - row.shown_height;
            changed = changed || shrink != 0.0;
            // previous is the last live index before this row, so a removed row counts as above
            // the anchor when that row does; its shrink is given back to the scroll position, and
            // once the top is reached only while the content sits at or above the top border,
            // never past 0.
            if (previous < anchor && shrink != 0.0) {
                if (!state.top_reached()) {
                    state.scroll_position += shrink;
                } else if (state.scroll_position <= 0.0) {
                    state.scroll_position += std::min(shrink, -state.scroll_position);
                }
            }
            if (row.shown_height <= 0.0) {
                state.work.destroy_row(i);
                // i stays, since the next row has moved into this slot.
                continue;
            }
            state.materialised_height += VListState::whole(row.shown_height);
            state.target_height += VListState::whole(row.shown_height);
        } else {
            state.work.lay_out_row(node);
            approach(row.shown_height, node.height, step);
            const bool resizing = row.shown_height != node.height;
            // Keeps resizing_rows in step: +1 when a row starts resizing, -1 when it stops.
            state.resizing_rows += (resizing ? 1 : 0) - (row.resizing ? 1 : 0);
            row.resizing = resizing;
            state.materialised_height += VListState::whole(row.shown_height);
            state.target_height += node.height;
            const double growth = row.shown_height - old;
            changed = changed || growth != 0.0;
            if (node.index < anchor) {
                state.scroll_position -= growth;
            } else if (node.index == anchor) {
                // The anchor grows about its middle: 10 px of growth moves the list up 5.
                state.scroll_position -= growth / 2;
            }
            previous = node.index;
        }
        ++i;
    }
    return changed;
}

void VListResizing::fill_gaps(VList& list, VListState& state, int anchor) {
    state.gaps.clear();
    int previous = state.row_above;
    bool first = true;
    for (size_t i = 0; i < state.rows.size(); ++i) {
        const int index = state.rows[i].node->index;
        if (index == -1) {
            continue;
        }
        if (index > previous + 1) {
            // A gap before the first live row, with the content at or above the top, is closed by
            // moving row_above instead of filling it.
            if (first && state.scroll_position <= 0.0) {
                state.row_above = index - 1;
            } else {
                state.gaps.push_back(VListState::Gap{previous, index, i});
            }
        }
        previous = index;
        first = false;
    }
    if (previous + 1 < state.row_after) {
        // If the rows already reach past the viewport, the trailing gap is left to refill by
        // moving row_after up.
        if (list.viewport_height() - state.materialised_height - state.scroll_position <= 0.0) {
            state.row_after = previous + 1;
        } else {
            state.gaps.push_back(VListState::Gap{previous, state.row_after, state.rows.size()});
        }
    }
    // From the anchor down in order, then upward from the nearest above it.
    // The gaps are in order, so those below the anchor are a suffix.
    const auto below =
        std::partition_point(state.gaps.begin(), state.gaps.end(),
                             [anchor](const VListState::Gap& gap) { return gap.next <= anchor; });
    // Example: gaps ending at 3, 8, 15 and 20 with anchor 10 are filled in the order 15, 20, 8, 3.
    const auto above_start = std::rotate(state.gaps.begin(), below, state.gaps.end());
    std::reverse(above_start, state.gaps.end());
    for (size_t g = 0; g < state.gaps.size(); ++g) {
        const size_t before = state.rows.size();
        if (!fill_gap(list, state, state.gaps[g], anchor)) {
            return;  // indices moved: the next tick finds the gaps afresh
        }
        const size_t added = state.rows.size() - before;
        // Inserting rows shifts the place of each later gap that lies after this one.
        for (size_t later = g + 1; later < state.gaps.size(); ++later) {
            if (state.gaps[later].place > state.gaps[g].place) {
                state.gaps[later].place += added;
            }
        }
    }
}

// Creates up to the rows that may still grow at once for a gap; false when
// the provider refused a row (which is then removed from the data).
bool VListResizing::fill_gap(VList& list, VListState& state, const VListState::Gap& gap,
                             int anchor) {
    if (state.resizing_rows >= VList::kMostResizingRows) {
        return true;
    }
    const int missing = gap.next - gap.previous - 1;
    // n is capped by how many more rows may resize at once.
    const int n = std::min(VList::kMostResizingRows - state.resizing_rows, missing);
    int start = gap.previous + 1;
    // A gap above the anchor fills from its lower end, next to the anchor, and one holding the
    // anchor is centred on it: previous 4, next 20, anchor 10 and n 4 give rows 8 to 11. A gap
    // below fills from its top.
    if (gap.next <= anchor) {
        start = gap.next - n;
    } else if (gap.previous < anchor) {
        start = std::clamp(anchor - n / 2, gap.previous + 1, gap.next - n);
    }
    size_t place = gap.place;
    for (int index = start; index < start + n; ++index) {
        std::unique_ptr<ListItem> node = state.work.make_row(index);
        if (!node) {
            list.remove_item(index);
            return false;
        }
        state.target_height += node->height;
        state.rows.insert(state.rows.begin() + static_cast<std::ptrdiff_t>(place),
                          VListState::Row{std::move(node), 0.0, true});
        ++state.resizing_rows;
        ++place;
    }
    return true;
}

}  // namespace skin
