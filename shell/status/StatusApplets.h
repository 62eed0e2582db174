#pragma once

#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// The status kind ("battery", "operator", "bluetooth", "memory", "clock",
// "wifi") whose icon opens the control-panel applet of this key
// ("cplmain.cpl,4") on a device of this model (its OEM text, compared
// exactly); empty when the applet stands for none. Models number their own
// applets differently; the system's library numbers them alike everywhere.
WString applet_status_kind(WStringView device_model, WStringView applet_key);

}  // namespace panemo
