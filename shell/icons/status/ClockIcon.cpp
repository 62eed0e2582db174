/*
 * A status icon that shows the current time and shows its indicator while alarms are on. The
 * constructor builds it, binds its "time" text and captions the indicator before the first
 * refresh; a click opens the status applet.
 */
#include "shell/icons/status/ClockIcon.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/system/DateTime.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/system/DeviceState.h"

ClockIcon::ClockIcon(Properties& properties, const ShellItem&) : StatusIcon(u"clock", u"") {
    build(properties, u"ClockIcon", properties.translate(u"Clock"));
    bind_child_or_throw(time_, *this, u"time", nullptr);
    indicator_text_->set_text(properties.translate(u"ALARM_CLOCKS_ON"));
    // Fills in the time at once instead of waiting for the first refresh.
    refresh();
}

void ClockIcon::refresh() {
    const DateTime now = DateTime::now();
    log_stream() << now.format_time_seconds() << " time\n";
    time_->set_text(now.format_time());
    indicator_->set_visible(alarms_on());
}

void ClockIcon::click() {
    open_status_applet();
}
