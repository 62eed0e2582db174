#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "framework/foundation/motion/VelocityTracker.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "framework/skin/elements/vlist/VListRowWork.h"

namespace skin {

// What the helpers of a kinetic list (VListMotion, VListRefill,
// VListResizing, VListHighlight) read and change of it: its rows and the
// indices around them, their height sums, where the content lies and how
// fast it moves, the finger, the pressed row and the keyboard highlight.
// The list owns it and hands it to them; the rest of the list they reach
// through its public face, and rows are made and dropped through `work`.
struct VListState {
    // One materialised row and the height it occupies in the list, which
    // moves step by step toward the node's height.
    struct Row {
        std::unique_ptr<ListItem> node;
        double shown_height{0.0};
        // The shown height has not yet reached the node's height.
        bool resizing{false};
    };

    // A run of indices missing between the rows (inserted rows).
    struct Gap {
        int previous{0};  // index of the row before the gap (or row above)
        int next{0};      // index of the row after it (or row after)
        size_t place{0};  // where its rows go in rows
    };

    explicit VListState(VListRowWork& row_work) : work(row_work) {}

    bool top_reached() const { return row_above == -1; }
    bool end_reached() const { return row_after == count; }
    // Rows take the whole pixels of their shown heights.
    static int whole(double pixels) { return static_cast<int>(pixels); }

    VListRowWork& work;
    std::vector<Row> rows;
    // The index just above the first row (-1 at the top) and just after the
    // last (count at the end).
    int row_above{-1};
    int row_after{0};
    int count{0};
    bool refill_pending{true};
    // The rows a fling can show are to be made once the rows in view exist
    // (after a reset or a new layout).
    bool ahead_pending{true};
    ListItem* pressed_row{nullptr};
    double highlight_position{-1.0};
    double highlight_speed{0.0};
    // The rows' shown heights, and the heights they move toward.
    int materialised_height{0};
    int target_height{0};
    int resizing_rows{0};
    double scroll_position{0.0};
    double velocity{0.0};
    VelocityTracker tracker;
    // Kept between ticks so that finding gaps allocates nothing.
    std::vector<Gap> gaps;
};

}  // namespace skin
