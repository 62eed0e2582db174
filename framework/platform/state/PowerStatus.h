#pragma once

#include <cstdint>

namespace platform {

// The battery flag bits and the level that means "unknown", as the phone's
// power status reports them.
inline constexpr uint8_t kBatteryFlagHigh = 0x01;
inline constexpr uint8_t kBatteryFlagLow = 0x02;
inline constexpr uint8_t kBatteryFlagCritical = 0x04;
inline constexpr uint8_t kBatteryFlagCharging = 0x08;
inline constexpr uint8_t kBatteryFlagNoBattery = 0x80;
inline constexpr uint8_t kBatteryFlagUnknown = 0xFF;
inline constexpr uint8_t kBatteryLifeUnknown = 255;

// The extended power status of the main battery (always a fresh reading of
// the device's state): the mains line is on exactly while charging.
struct SystemPowerStatus {
    uint8_t ac_line_status{0};  // 0 offline, 1 online
    uint8_t battery_flag{kBatteryFlagHigh};
    uint8_t battery_life_percent{100};  // 0-100, or kBatteryLifeUnknown
};

SystemPowerStatus get_system_power_status();
// For the device tool: the level (0-100 or kBatteryLifeUnknown) and the flags.
bool set_battery_state(uint8_t life_percent, uint8_t flag);

}  // namespace platform
