#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/icons/links/ActionIcon.h"

namespace panemo {

struct ShellItem;

// "devicesleep": suspends the device at once, without asking.
class DeviceSleepIcon : public ActionIcon {
public:
    DeviceSleepIcon(Properties& properties, const ShellItem& item);

    void on_click(Button* button, const ClickEvent& event) override;
};

}  // namespace panemo
