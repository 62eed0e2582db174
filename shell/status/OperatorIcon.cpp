/*
 * Each refresh asks for the operator's name, with the translated NoService text as its fallback,
 * shows it and sets the strength bar; a click opens the operator applet.
 */
#include "shell/status/OperatorIcon.h"

#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/Progress.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/device/DeviceState.h"
#include "shell/store/ShellItem.h"

namespace panemo {

OperatorIcon::OperatorIcon(Properties& properties, const ShellItem& item)
    : StatusIcon(u"operator", item.path), no_service_text_(properties.translate(u"NoService")) {
    build(properties, u"OperatorIcon", properties.translate(u"SPhone"));
    bind_child_or_throw(strength_progress_, *this, u"strength_progress", nullptr);
    bind_child_or_throw(name_, *this, u"name", nullptr);
    // The icon's own picture stays hidden; the name and the bar take its place.
    image_->set_visible(false);
    refresh();
}

void OperatorIcon::refresh() {
    operator_name(no_service_text_, operator_name_);
    name_->set_text(operator_name_);
    // A name equal to the fallback text means no service and empties the bar; any other name lets
    // the bar take signal_strength().
    strength_progress_->set_value(operator_name_ == no_service_text_ ? 0.0 : signal_strength());
}

void OperatorIcon::click() {
    open_status_applet();
}

}  // namespace panemo
