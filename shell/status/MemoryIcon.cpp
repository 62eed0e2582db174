/*
 * Shows physical memory load as a whole percentage; a click opens the memory applet.
 */
#include "shell/status/MemoryIcon.h"

#include "framework/foundation/strings/Numbers.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/device/PowerState.h"

namespace panemo {

MemoryIcon::MemoryIcon(Properties& properties, const ShellItem&) : StatusIcon(u"memory", u"") {
    build(properties, u"MemoryIcon", properties.translate(u"Memory"));
    bind_child_or_throw(phys_, *this, u"phys", nullptr);
    refresh();
}

void MemoryIcon::refresh() {
    // The load fraction is scaled and truncated toward zero: 0.678 gives 67, shown as "67%".
    const int percent = static_cast<int>(memory_load().physical * 100.0);
    phys_->set_text(format_int(percent).wide() + u"%");
}

void MemoryIcon::click() {
    open_status_applet();
}

}  // namespace panemo
