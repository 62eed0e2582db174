/*
 * Common behaviour of status icons: loads the skin section and sets the label, refreshes on
 * status-tick events, passes clicks on the icon's own button to click(), and opens the applet the
 * item store maps to the icon's kind.
 */
#include "shell/status/StatusIcon.h"

#include <utility>

#include "framework/skin/elements/Text.h"
#include "shell/icons/links/ControlPanel.h"
#include "shell/store/ItemStore.h"

namespace panemo {

StatusIcon::StatusIcon(WString kind, WString parameter)
    : Icon(std::move(kind), std::move(parameter)) {}

void StatusIcon::build(Properties& properties, WStringView section, const WString& label) {
    load_icon(properties, section);
    label_->set_text(label);
}

void StatusIcon::on_document_refresh(const ShellEvent& event) {
    if (event.refresh_status) {
        refresh();
    }
}

void StatusIcon::on_click(Button* button, const ClickEvent&) {
    // A null button, or a click on any other button, is ignored.
    if (button && button == button_) {
        click();
    }
}

void StatusIcon::open_status_applet() {
    const WString applet = ItemStore::instance()->status_applet(kind_);
    if (!applet.empty()) {
        open_applet(applet);
    }
}

}  // namespace panemo
