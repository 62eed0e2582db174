/*
 * Shows whether the phone is cradled through the indicator_action multi-state child: state() gives
 * 1 when cradled and 0 otherwise, read at construction and on each status tick. A click starts the
 * item's shortcut with the lowercased, expanded repllog.exe path as its parameters.
 */
#include "shell/status/ActiveSyncIcon.h"

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/file/Properties.h"
#include "shell/device/DeviceState.h"
#include "shell/launch/ProgramLaunch.h"

namespace panemo {

ActiveSyncIcon::ActiveSyncIcon(Properties& properties, const ShellItem& item)
    : StateIcon(u"activesync", item.path), item_(item) {
    build_with_state(properties, u"ActiveSyncIcon", properties.translate(u"ActiveSync"),
                     u"indicator_action");
    refresh();
}

int ActiveSyncIcon::state() {
    return is_cradled() ? 1 : 0;
}

void ActiveSyncIcon::click() {
    if (!run_program(item_.path, to_lower(expand_path(u"%windows%/repllog.exe")))) {
        // On a failed start the state picture gives way to the broken picture; refresh only sets
        // the state, so it does not bring the state picture back.
        state_node_->set_visible(false);
        bad_image_->set_visible(true);
    }
}

}  // namespace panemo
