/*
 * Turns the platform's power and memory status into fractions from 0.0 to 1.0 for the status
 * icons.
 */
#include "shell/device/PowerState.h"

#include "framework/platform/state/MemoryStatus.h"
#include "framework/platform/state/PowerStatus.h"

namespace panemo {

BatteryState battery_state() {
    const platform::SystemPowerStatus status = platform::get_system_power_status();
    BatteryState state;
    state.flags = status.battery_flag;
    // A percentage over 100 leaves level at 0.0; 73 reads as 0.73.
    if (status.battery_life_percent <= 100) {
        state.level = status.battery_life_percent * 0.01;
    }
    return state;
}

MemoryLoad memory_load() {
    const platform::MemoryStatus status = platform::get_memory_status();
    const auto used = [](uint64_t total, uint64_t available) {
        // A zero total gives 0.0 instead of dividing by zero. A total of 100 with 25 available
        // gives 0.75.
        return total == 0 ? 0.0
                          : static_cast<double>(total - available) / static_cast<double>(total);
    };
    return {used(status.total_physical, status.available_physical),
            used(status.total_virtual, status.available_virtual)};
}

}  // namespace panemo
