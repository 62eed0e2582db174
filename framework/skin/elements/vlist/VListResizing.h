#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/vlist/VListState.h"

namespace skin {

class VList;

// How the rows of a kinetic list change height: rows given to the list grow
// in and removed rows shrink away at a steady speed, at most a few at once,
// while the anchor row (the pressed, the selected or the first row) keeps its
// place on the screen. Run by the list's tick.
//
// Stateless: the rows and their heights live in the list's state.
class VListResizing {
public:
    // Moves every row's shown height toward its node's height, destroys the
    // removed rows that reached 0 and recounts both height sums; true when
    // any shown height changed.
    static bool resize_rows(VListState& state, double seconds, int anchor);
    // Finds the runs of indices missing between the rows (inserted rows) and
    // starts rows there that grow in, from the anchor down, then upward.
    static void fill_gaps(VList& list, VListState& state, int anchor);

private:
    static bool fill_gap(VList& list, VListState& state, const VListState::Gap& gap, int anchor);
};

}  // namespace skin
