#include "shell/status/WifiIcon.h"

#include "shell/device/DeviceState.h"
#include "shell/store/ItemStore.h"

namespace panemo {

// The record keeps the applet's key: the icon read back is named as it was.
WifiIcon::WifiIcon(Properties& properties, const ShellItem& item) : StateIcon(u"wifi", item.key) {
    build_with_state(properties, u"WifiIcon",
                     ItemStore::instance()->find_setting(item.key).first.title, u"indicator_wifi");
    refresh();
}

int WifiIcon::state() {
    return is_wifi_on() ? 1 : 0;
}

void WifiIcon::click() {
    open_status_applet();
}

}  // namespace panemo
