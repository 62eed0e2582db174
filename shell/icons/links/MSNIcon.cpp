/*
 * Messenger icon with a fixed kind and the item's path as parameter. The unread count is shown at
 * construction and again on each status refresh, and a tap starts the item's path with its key.
 */
#include "shell/icons/links/MSNIcon.h"

#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "shell/device/DeviceState.h"
#include "shell/launch/ProgramLaunch.h"

namespace panemo {

MSNIcon::MSNIcon(Properties& properties, const ShellItem& item)
    : Icon(u"pmsnlauncher", item.path), item_(item) {
    load_icon(properties, u"MSNIcon");
    label_->set_text(properties.translate(u"MSN"));
    show_count(unread_im_count());
}

void MSNIcon::on_click(Button* button, const ClickEvent&) {
    if (button == button_ && !run_program(item_.path, item_.key)) {
        // A failed start shows the broken picture.
        show_bad_image();
    }
}

void MSNIcon::on_document_refresh(const ShellEvent& event) {
    if (event.refresh_status) {
        show_count(unread_im_count());
    }
}

}  // namespace panemo
