#pragma once

#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// Opens a control-panel applet by its key ("cplmain.cpl,17") through the
// control panel program; false when it cannot be started.
bool open_applet(WStringView applet_key);

}  // namespace panemo
