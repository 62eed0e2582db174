#pragma once

#include <cstdint>
#include <optional>

#include "framework/platform/text/WString.h"

namespace platform {

// The phone's Bluetooth: the system utility's radio mode and, on devices
// whose profile says so (device.conf "bluetooth_tray = 1"), the tray window
// of a vendor's stack ("WCE_BTTRAY") that answers its registered messages.
// The tray is the device's stand-in, answered here rather than by a window
// of the window table, so it answers exactly as the device's state says.
//
// The mode is device state ("BluetoothMode"). Changing it also changes bit 0
// of the system state value "Bluetooth" (of the key below) when the device
// has that value, as the phone keeps the two in step; a device without it
// stays without it.
enum class BluetoothMode : uint32_t { PowerOff = 0, Connectable = 1, Discoverable = 2 };

inline constexpr WStringView kHardwareStateKey = u"HKEY_LOCAL_MACHINE\\System\\State\\Hardware";

// The utility's calls: false when the device cannot answer.
bool bth_get_mode(uint32_t& mode);
bool bth_set_mode(uint32_t mode);

// Whether the tray window exists on this device.
bool bluetooth_tray_present();
// Sends the tray the registered message of that name ("WIDCOMM_WM_BTRADIO_ON",
// "WIDCOMM_WM_BTRADIO_OFF", "WIDCOMM_WM_GETSTACKSTATUS"); its answer, or
// nothing when there is no tray. The radio messages answer 1 and switch the
// mode; the status answers 4 plus 1 while the radio is on; any other 0.
std::optional<int64_t> send_bluetooth_tray(WStringView message);

}  // namespace platform
