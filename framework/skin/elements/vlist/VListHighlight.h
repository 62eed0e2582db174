#pragma once

#include <utility>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/input/InputEvents.h"
#include "framework/skin/SkinNamespace.h"

namespace foundation {
class Canvas;
}

namespace skin {

class VList;
struct VListState;

// The keyboard highlight of a kinetic list: a picture over one row that
// glides from row to row on Up and Down, lands exactly on the next
// selectable row, keeps itself near the middle by scrolling the list, and
// chooses its row on Enter. Its position is a fractional row index, so while
// it moves it lies between two rows with an interpolated top and height.
//
// Stateless: the position and speed live in the list's state.
class VListHighlight {
public:
    // Speed change per key press and the highest speed after a release.
    static constexpr double kKeyStep = 200.0;
    // Above this the glide runs freely; at or below it, it lands.
    static constexpr double kFreeGlide = 200.0;
    // The landing never slows below this.
    static constexpr double kLandingSpeed = 50.0;
    static constexpr double kSnapDistance = 1.0;

    // Up, Down and Enter; other keys go to the highlighted row, then to the
    // list's skin children.
    static bool on_key(VList& list, VListState& state, const KeyEvent& event);
    // The last step of the list's tick.
    static void glide(VList& list, VListState& state, double seconds);
    // Over the rows, after them.
    static void draw(const VList& list, const Canvas& canvas, Point origin);

    static std::pair<int, int> visible_rows(const VList& list);
    static std::pair<int, int> visible_extent(const VList& list);
    static bool position_of(const VList& list, double index, double& top, double& row_height);
    static double index_at(const VList& list, double position);
    static int next_selectable(const VList& list, double position, bool forward);
    // The selectable materialised row nearest to a fractional index (the
    // higher one on a tie); -1 when there is none.
    static int nearest_selectable(const VList& list, double position);

private:
    static bool on_key_down(VList& list, VListState& state, const KeyEvent& event);
    // How far the list scrolls to keep the highlight near the middle.
    static double centring(const VList& list, double new_top, double row_height);
};

}  // namespace skin
