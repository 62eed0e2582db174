#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/StateIcon.h"

namespace panemo {

struct ShellItem;

// "bluetoothstatus": the Bluetooth radio off (0) or on (1); a click
// switches it over.
class BluetoothStatusIcon : public StateIcon {
public:
    BluetoothStatusIcon(Properties& properties, const ShellItem& item);

protected:
    int state() override;
    void click() override;
};

}  // namespace panemo
