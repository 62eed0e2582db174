/*
 * Each power request journals the new state and stores it as the device state string "PowerState",
 * which power_state reads back as "on" when it is unset. change_display_orientation rewrites the
 * profile's "orientation" and reloads the profile into the device. It then journals the turn in
 * degrees and finally notifies every enumerated window. This order means a window that reads the
 * screen on notification sees the new value.
 */
#include "framework/platform/state/SystemPower.h"

#include <string>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/ReplaceFile.h"
#include "framework/platform/ipc/WindowClient.h"
#include "framework/platform/ipc/WindowTable.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/state/DeviceStateValues.h"
#include "framework/platform/text/Unicode.h"
#include "framework/platform/window_messages/MessageNumbers.h"

namespace platform {
namespace {

// A sent change waits this long for each window, so a hung program cannot
// hold up the others for longer.
constexpr std::chrono::milliseconds kNotifyTimeout{1000};

bool set_power_state(WStringView state) {
    // The journal entry is made before the write, so it is recorded even when the write fails.
    journal("power", state);
    return write_device_string(u"PowerState", state);
}

}  // namespace

bool request_suspend() {
    return set_power_state(u"suspend");
}

bool request_device_sleep() {
    return set_power_state(u"sleep");
}

bool request_power_on() {
    return set_power_state(u"on");
}

WString power_state() {
    return read_device_string(u"PowerState").value_or(u"on");
}

bool change_display_orientation(int quarter_turns) {
    if (quarter_turns < 0 || quarter_turns > 3) {
        return false;
    }
    Device& device = Device::current();
    DeviceConfig config = DeviceConfig::load(device.config_file());
    config.set("orientation", std::to_string(quarter_turns));
    const auto file = device.config_file();
    if (!replace_file(file, file.parent_path() / ".device.conf.tmp", config.to_text())) {
        return false;
    }
    device.reload_config();
    // For example, 3 quarter turns are journalled as "270".
    journal("rotate", utf8_to_utf16(std::to_string(quarter_turns * 90)));
    for (const WindowEntry& window : enumerate_windows()) {
        // Each window gets its own one-second timeout, and no result is checked, so a window that
        // does not answer does not make the call fail.
        send_setting_change(window, SETTINGCHANGE_RESET, kNotifyTimeout);
    }
    return true;
}

}  // namespace platform
