#include "framework/skin/elements/vlist/VListMotion.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/drawing/Approach.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/elements/vlist/VListRefill.h"

void VListMotion::drag(VList& list) {
    const double dy = list.tracker_.last_delta().y;
    double factor = 1.0;
    const double overshoot = list.top_overshoot();
    const double gap = list.bottom_gap(list.materialised_height_);
    if (dy > 0 && list.top_reached() && overshoot > 0.0) {
        factor = std::max(0.0, 1.0 - 2.0 * overshoot / list.height);
    } else if (dy < 0 && list.end_reached() && gap > 0.0) {
        factor = std::max(0.0, 1.0 - 2.0 * gap / list.height);
    }
    list.scroll_position_ += dy * factor;
    VListRefill::grow_clamp(list);
}

void VListMotion::fling(VList& list) {
    const bool beyond_top = list.top_reached() && list.top_overshoot() > 0.0;
    const bool beyond_end = list.end_reached() && list.bottom_gap(list.materialised_height_) > 0.0;
    list.velocity_ = beyond_top || beyond_end
                         ? 0.0
                         : std::clamp(-list.tracker_.velocity_y(), -VList::kMostReleaseVelocity,
                                      VList::kMostReleaseVelocity);
}

void VListMotion::brake(VList& list, double seconds) {
    double& velocity = list.velocity_;
    double deceleration = 2.0 * std::abs(velocity) + 9.0;
    if (list.tracker_.pressed() && !list.pressed_row_) {
        deceleration *= 5.0;
    }
    if (velocity < 0.0) {
        velocity = std::min(0.0, velocity + deceleration * seconds);
        const double gap = list.bottom_gap(list.target_height_);
        if (list.end_reached() && gap > 0.0) {
            velocity = std::min(0.0, velocity + (gap + 1.0) * 50.0 * seconds);
        }
    } else if (velocity > 0.0) {
        velocity = std::max(0.0, velocity - deceleration * seconds);
        const double overshoot = list.top_overshoot();
        if (list.top_reached() && overshoot > 0.0) {
            velocity = std::max(0.0, velocity - (overshoot + 1.0) * 50.0 * seconds);
        }
    }
}

void VListMotion::spring_back(VList& list, double seconds) {
    if (list.tracker_.pressed() || list.velocity_ != 0.0 || list.rows_.empty()) {
        return;
    }
    const double step = VList::kSpringBackSpeed * seconds;
    if (list.top_reached() && list.top_overshoot() >= 0.0) {
        approach(list.scroll_position_, list.scroll_border_min, step);
    } else if (list.end_reached() && list.bottom_gap(list.target_height_) >= 0.0) {
        approach(list.scroll_position_, list.height - list.scroll_border_max - list.target_height_,
                 step);
    }
}
