/*
 * An action icon with an empty parameter; a tap on its button asks the platform to suspend the
 * device.
 */
#include "shell/icons/links/DeviceSleepIcon.h"

#include "framework/platform/state/SystemPower.h"
#include "shell/store/ShellItem.h"

namespace panemo {

DeviceSleepIcon::DeviceSleepIcon(Properties& properties, const ShellItem&)
    : ActionIcon(properties, u"devicesleep", u"", u"DeviceSleepIcon", u"DeviceSleep") {}

void DeviceSleepIcon::on_click(Button* button, const ClickEvent&) {
    if (button == button_) {
        platform::request_suspend();
    }
}

}  // namespace panemo
