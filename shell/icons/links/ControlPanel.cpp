/*
 * Starts the control-panel program from the windows folder, with the applet key as its parameters,
 * and returns whether run_program succeeded.
 */
#include "shell/icons/links/ControlPanel.h"

#include "shell/launch/ProgramLaunch.h"

namespace panemo {

bool open_applet(WStringView applet_key) {
    return run_program(u"%windows%\\ctlpnl.exe", applet_key);
}

}  // namespace panemo
