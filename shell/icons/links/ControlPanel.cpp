#include "shell/icons/links/ControlPanel.h"

#include "shell/launch/ProgramLaunch.h"

bool open_applet(WStringView applet_key) {
    return run_program(u"%windows%\\ctlpnl.exe", applet_key);
}
