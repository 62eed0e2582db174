/*
 * Moves the list's scroll position under a finger drag, sets the fling speed on release, brakes
 * that speed each tick, and springs content left past an end back to it, all on state held by the
 * list. The end tests come from the state, and the overshoot and gap come from the list's
 * geometry.
 */
#include "framework/skin/elements/vlist/VListMotion.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/motion/Approach.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/elements/vlist/VListRefill.h"

namespace skin {

void VListMotion::drag(VList& list, VListState& state) {
    const double dy = state.tracker.last_delta().y;
    double factor = 1.0;
    const double overshoot = list.top_overshoot();
    const double gap = list.bottom_gap(state.materialised_height);
    if (dy > 0 && state.top_reached() && overshoot > 0.0) {
        // Resistance falls linearly with the overshoot: in a list 400 high, 100 beyond the top
        // halves the drag and 200 stops it.
        factor = std::max(0.0, 1.0 - 2.0 * overshoot / list.height);
    } else if (dy < 0 && state.end_reached() && gap > 0.0) {
        factor = std::max(0.0, 1.0 - 2.0 * gap / list.height);
    }
    state.scroll_position += dy * factor;
    VListRefill::grow_clamp(list, state);
}

void VListMotion::fling(VList& list, VListState& state) {
    const bool beyond_top = state.top_reached() && list.top_overshoot() > 0.0;
    const bool beyond_end = state.end_reached() && list.bottom_gap(state.materialised_height) > 0.0;
    // Content already beyond an end gets no fling and is left to spring_back; otherwise the
    // tracker's speed is negated and capped.
    state.velocity = beyond_top || beyond_end
                         ? 0.0
                         : std::clamp(-state.tracker.velocity_y(), -VList::kMostReleaseVelocity,
                                      VList::kMostReleaseVelocity);
}

void VListMotion::brake(VList& list, VListState& state, double seconds) {
    double& velocity = state.velocity;
    // Braking grows with speed: at 100 it is 209 per second, so a 0.1 s tick takes 20.9 off; a
    // finger holding the list away from any row makes it five times as strong.
    double deceleration = 2.0 * std::abs(velocity) + 9.0;
    if (state.tracker.pressed() && !state.pressed_row) {
        deceleration *= 5.0;
    }
    if (velocity < 0.0) {
        velocity = std::min(0.0, velocity + deceleration * seconds);
        const double gap = list.bottom_gap(state.target_height);
        if (state.end_reached() && gap > 0.0) {
            // Past an end the speed is also pulled toward zero in proportion to the gap, and
            // neither step lets it change sign.
            velocity = std::min(0.0, velocity + (gap + 1.0) * 50.0 * seconds);
        }
    } else if (velocity > 0.0) {
        velocity = std::max(0.0, velocity - deceleration * seconds);
        const double overshoot = list.top_overshoot();
        if (state.top_reached() && overshoot > 0.0) {
            velocity = std::max(0.0, velocity - (overshoot + 1.0) * 50.0 * seconds);
        }
    }
}

void VListMotion::spring_back(VList& list, VListState& state, double seconds) {
    // Runs only once the list is released, still and has rows; approach moves the scroll position
    // by at most step per tick.
    if (state.tracker.pressed() || state.velocity != 0.0 || state.rows.empty()) {
        return;
    }
    const double step = VList::kSpringBackSpeed * seconds;
    if (state.top_reached() && list.top_overshoot() >= 0.0) {
        approach(state.scroll_position, list.scroll_border_min, step);
    } else if (state.end_reached() && list.bottom_gap(state.target_height) >= 0.0) {
        approach(state.scroll_position, list.height - list.scroll_border_max - state.target_height,
                 step);
    }
}

}  // namespace skin
