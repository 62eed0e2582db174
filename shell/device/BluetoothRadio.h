#pragma once

#include "shell/PanemoNamespace.h"

namespace panemo {

// The Bluetooth radio: the system state value "Bluetooth" when the device
// has it, else the tray window of a vendor's stack, else the system's
// Bluetooth utility.

bool is_bluetooth_on();
// Switch the radio through the tray window when there is one (its answer
// tells success), else through the utility (always reported done).
bool bluetooth_radio_on();
bool bluetooth_radio_off();

}  // namespace panemo
