/*
 * Each refresh logs the time with seconds when logging is on, formats the shown time again only
 * when the minute or the device's configuration generation has changed, and shows the alarm badge
 * while alarms are on. A click opens the clock applet.
 */
#include "shell/status/ClockIcon.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/time/DateTime.h"
#include "framework/platform/device/Device.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/device/DeviceState.h"

namespace panemo {

ClockIcon::ClockIcon(Properties& properties, const ShellItem&) : StatusIcon(u"clock", u"") {
    build(properties, u"ClockIcon", properties.translate(u"Clock"));
    bind_child_or_throw(time_, *this, u"time", nullptr);
    // The badge text is set once here; refresh only switches its visibility.
    indicator_text_->set_text(properties.translate(u"ALARM_CLOCKS_ON"));
    refresh();
}

void ClockIcon::refresh() {
    const DateTime now = DateTime::now();
    if (const LogStreamRef log = log_stream(); log_is_on()) {
        log << now.format_time_seconds() << " time\n";
    }
    // The text shown changes only with the minute or the regional formats:
    // the ticks between spare themselves the formatting.
    const int64_t minute = now.ticks() / DateTime::ticks_per_minute;
    const unsigned formats = platform::Device::config_generation();
    if (minute != shown_minute_ || formats != shown_formats_) {
        shown_minute_ = minute;
        shown_formats_ = formats;
        time_->set_text(now.format_time());
    }
    indicator_->set_visible(alarms_on());
}

void ClockIcon::click() {
    open_status_applet();
}

}  // namespace panemo
