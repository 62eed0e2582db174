/*
 * Shows the screen orientation through the indicator_screen multi-state child; a click turns the
 * display to the next of three orientations.
 */
#include "shell/status/ScreenIcon.h"

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/platform/state/SystemPower.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/file/Properties.h"

namespace panemo {

ScreenIcon::ScreenIcon(Properties& properties, const ShellItem&)
    : StateIcon(u"sscreenrotation", u"") {
    build_with_state(properties, u"ScreenIcon", properties.translate(u"ScreenRotation"),
                     u"indicator_screen");
    refresh();
}

int ScreenIcon::state() {
    const int orientation = get_screen_info().orientation;
    // The state is also kept so that a click steps from the orientation last read.
    rotation_state_ = orientation == 3 ? 0 : orientation == 1 ? 2 : 1;
    return rotation_state_;
}

void ScreenIcon::click() {
    // Quarter turns for states 0, 1 and 2.
    static constexpr int kTurns[] = {0, 1, 3};
    // States cycle 0, 1, 2, 0; from state 2 the next is 0, so the display goes to 0 quarter turns.
    // The picture is set at once rather than read back.
    rotation_state_ = (rotation_state_ + 1) % 3;
    platform::change_display_orientation(kTurns[rotation_state_]);
    state_node_->set_state(rotation_state_, 0);
}

}  // namespace panemo
