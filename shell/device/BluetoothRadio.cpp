/*
 * is_bluetooth_on tries its sources in turn and stops at the first that answers. Both switches go
 * through switch_radio, which tries the tray window before the stack's mode.
 */
#include "shell/device/BluetoothRadio.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/state/BluetoothStack.h"

namespace panemo {

namespace {

bool switch_radio(bool on) {
    if (const auto answer = platform::send_bluetooth_tray(on ? u"WIDCOMM_WM_BTRADIO_ON"
                                                             : u"WIDCOMM_WM_BTRADIO_OFF")) {
        // A non-zero answer from the tray counts as success.
        return *answer != 0;
    }
    platform::bth_set_mode(on ? static_cast<uint32_t>(platform::BluetoothMode::Connectable)
                              : static_cast<uint32_t>(platform::BluetoothMode::PowerOff));
    return true;
}

}  // namespace

bool is_bluetooth_on() {
    uint32_t state = 0;
    if (registry_read_dword(platform::kHardwareStateKey, u"Bluetooth", state)) {
        // Only bit 0 of the state value is read.
        return (state & 1) != 0;
    }
    if (const auto answer = platform::send_bluetooth_tray(u"WIDCOMM_WM_GETSTACKSTATUS")) {
        // An answer of 4 gives status 0, read as off; any other answer reads as on.
        const int status = static_cast<int>(*answer - 4);
        log_stream() << "Bluetooth status is " << status;
        return status != 0;
    }
    uint32_t mode = 0;
    platform::bth_get_mode(mode);
    // The mode read last counts as on when it is non-zero.
    return mode != 0;
}

bool bluetooth_radio_on() {
    return switch_radio(true);
}

bool bluetooth_radio_off() {
    return switch_radio(false);
}

}  // namespace panemo
