#pragma once

#include "shell/icons/links/ActionIcon.h"

struct ShellItem;

// "devicesleep": suspends the device at once, without asking.
class DeviceSleepIcon : public ActionIcon {
public:
    DeviceSleepIcon(Properties& properties, const ShellItem& item);

    void on_click(Button* button, const ClickEvent& event) override;
};
