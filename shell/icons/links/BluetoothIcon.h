#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/icons/links/ActionIcon.h"

namespace panemo {

struct ShellItem;

// "bluetooth": opens the applet the item store knows for Bluetooth.
class BluetoothIcon : public ActionIcon {
public:
    BluetoothIcon(Properties& properties, const ShellItem& item);

    void on_click(Button* button, const ClickEvent& event) override;
};

}  // namespace panemo
