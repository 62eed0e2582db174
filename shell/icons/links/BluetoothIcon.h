#pragma once

#include "shell/icons/links/ActionIcon.h"

struct ShellItem;

// "bluetooth": opens the applet the item store knows for Bluetooth.
class BluetoothIcon : public ActionIcon {
public:
    BluetoothIcon(Properties& properties, const ShellItem& item);

    void on_click(Button* button, const ClickEvent& event) override;
};
