/*
 * Shows the Bluetooth radio through the indicator_bluetooth multi-state child, 1 when on and 0
 * when off; a click flips the radio.
 */
#include "shell/status/BluetoothStatusIcon.h"

#include "framework/skin/file/Properties.h"
#include "shell/device/BluetoothRadio.h"
#include "shell/store/ShellItem.h"

namespace panemo {

BluetoothStatusIcon::BluetoothStatusIcon(Properties& properties, const ShellItem& item)
    : StateIcon(u"bluetoothstatus", item.path) {
    build_with_state(properties, u"BluetoothStatusIcon", properties.translate(u"BluetoothStatus"),
                     u"indicator_bluetooth");
    refresh();
}

int BluetoothStatusIcon::state() {
    return is_bluetooth_on() ? 1 : 0;
}

void BluetoothStatusIcon::click() {
    if (is_bluetooth_on()) {
        bluetooth_radio_off();
    } else {
        bluetooth_radio_on();
    }
    // The state is read again straight away, so the picture follows the switch without waiting for
    // the next status tick.
    refresh();
}

}  // namespace panemo
