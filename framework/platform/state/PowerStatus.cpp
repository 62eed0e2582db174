/*
 * Builds the power status from the device state values "BatteryLife" and "BatteryFlag", which
 * default to a full, high battery when missing. set_battery_state writes both values back.
 */
#include "framework/platform/state/PowerStatus.h"

#include "framework/platform/state/DeviceStateValues.h"

namespace platform {

SystemPowerStatus get_system_power_status() {
    SystemPowerStatus status;
    status.battery_life_percent =
        static_cast<uint8_t>(read_device_dword(u"BatteryLife").value_or(100));
    status.battery_flag =
        static_cast<uint8_t>(read_device_dword(u"BatteryFlag").value_or(kBatteryFlagHigh));
    // The flag 0xFF also has the charging bit set, so it is excluded first; 0x09 (high and
    // charging) gives a line status of 1.
    const bool charging = status.battery_flag != kBatteryFlagUnknown &&
                          (status.battery_flag & kBatteryFlagCharging) != 0;
    status.ac_line_status = charging ? 1 : 0;
    return status;
}

bool set_battery_state(uint8_t life_percent, uint8_t flag) {
    // The level is written first; if that write fails, the flag is not written.
    return write_device_dword(u"BatteryLife", life_percent) &&
           write_device_dword(u"BatteryFlag", flag);
}

}  // namespace platform
