/*
 * Answers the Bluetooth utility's calls and the tray's messages from device state. The mode lives
 * in the device DWORD "BluetoothMode", and each successful set mirrors on or off into the hardware
 * state value when one exists. Tray messages are answered only when the device config enables the
 * tray; the radio messages go through bth_set_mode.
 */
#include "framework/platform/state/BluetoothStack.h"

#include "framework/platform/device/Device.h"
#include "framework/platform/state/DeviceStateValues.h"

namespace platform {

bool bth_get_mode(uint32_t& mode) {
    // A device with no stored mode reads as 0 (PowerOff), so this never fails.
    mode = read_device_dword(u"BluetoothMode").value_or(0);
    return true;
}

bool bth_set_mode(uint32_t mode) {
    if (mode > static_cast<uint32_t>(BluetoothMode::Discoverable) ||
        !write_device_dword(u"BluetoothMode", mode)) {
        return false;
    }
    if (const auto hardware = read_registry_dword(kHardwareStateKey, u"Bluetooth")) {
        // Any nonzero mode means the radio is on. For example, a hardware value of 0x6 with mode 2
        // becomes 0x7.
        const uint32_t radio = mode != 0 ? 1 : 0;
        return write_registry_dword(kHardwareStateKey, u"Bluetooth", (*hardware & ~1u) | radio);
    }
    return true;
}

bool bluetooth_tray_present() {
    return Device::current().config().get_int("bluetooth_tray", 0) != 0;
}

std::optional<int64_t> send_bluetooth_tray(WStringView message) {
    if (!bluetooth_tray_present()) {
        return std::nullopt;
    }
    if (message == u"WIDCOMM_WM_BTRADIO_ON" || message == u"WIDCOMM_WM_BTRADIO_OFF") {
        const bool on = message == u"WIDCOMM_WM_BTRADIO_ON";
        // A refused or failed set answers 0 instead of 1.
        return bth_set_mode(on ? 1 : 0) ? 1 : 0;
    }
    if (message == u"WIDCOMM_WM_GETSTACKSTATUS") {
        uint32_t mode = 0;
        bth_get_mode(mode);
        // Radio off answers 4; any on mode answers 5.
        return 4 + (mode != 0 ? 1 : 0);
    }
    return 0;
}

}  // namespace platform
