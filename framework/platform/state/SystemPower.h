#pragma once

#include "framework/platform/text/WString.h"

namespace platform {

// Requests that change the whole device: each is recorded in the journal and
// changes the device's state.

// The device suspends at once (SetSystemPowerState with the suspend state,
// forced): journal "power suspend", device state "PowerState" = "suspend"
// until something sets it to "on" again.
bool request_suspend();
// The screen goes dark while the device runs on (the power button's short
// press): journal "power sleep", "PowerState" = "sleep".
bool request_device_sleep();
// The device is on again: journal "power on", "PowerState" = "on".
bool request_power_on();
// "on", "sleep" or "suspend".
WString power_state();

// Rotates the display (ChangeDisplaySettingsEx with only the orientation,
// reset): quarter turns 0-3. The profile's "orientation" is rewritten, which
// is what the programs' screen information reads, the change is journalled
// as "rotate <degrees>", and every top-level window of the device receives
// WM_SETTINGCHANGE (SETTINGCHANGE_RESET), so running programs read the
// screen again. False for another value or when the profile cannot be
// written.
bool change_display_orientation(int quarter_turns);

}  // namespace platform
