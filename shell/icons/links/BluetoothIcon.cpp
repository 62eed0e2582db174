/*
 * A Bluetooth action icon whose parameter is the item's path. A tap asks the item store for the
 * applet key it holds for "bluetooth" and opens that applet through the control panel.
 */
#include "shell/icons/links/BluetoothIcon.h"

#include "shell/icons/links/ControlPanel.h"
#include "shell/store/ItemStore.h"
#include "shell/store/ShellItem.h"

namespace panemo {

BluetoothIcon::BluetoothIcon(Properties& properties, const ShellItem& item)
    : ActionIcon(properties, u"bluetooth", item.path, u"BluetoothIcon", u"Bluetooth") {}

void BluetoothIcon::on_click(Button* button, const ClickEvent&) {
    ItemStore* store = ItemStore::instance();
    // Clicks from other buttons, and any click when there is no item store, do nothing.
    if (button != button_ || !store) {
        return;
    }
    const WString applet = store->status_applet(u"bluetooth");
    // An empty key means no applet is known, so the tap is ignored.
    if (!applet.empty()) {
        open_applet(applet);
    }
}

}  // namespace panemo
