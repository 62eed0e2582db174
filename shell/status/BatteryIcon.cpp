/*
 * Each refresh reads the power state, clamps its level into 0 to 1 and feeds it to both the plain
 * and the critical bar, then picks which children show from the state's flags. A click opens
 * whichever applet the item store maps to "battery".
 */
#include "shell/status/BatteryIcon.h"

#include <algorithm>

#include "framework/skin/elements/Progress.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/device/PowerState.h"

namespace panemo {

namespace {

constexpr uint8_t kCharging = 8;
constexpr uint8_t kCritical = 4;

}  // namespace

BatteryIcon::BatteryIcon(Properties& properties, const ShellItem&) : StatusIcon(u"battery", u"") {
    build(properties, u"BatteryIcon", properties.translate(u"Battery"));
    // All four children are required; binding throws when the section lacks one.
    bind_child_or_throw(power_progress_, *this, u"power_progress", nullptr);
    bind_child_or_throw(critical_, *this, u"critical", nullptr);
    bind_child_or_throw(power_progress_critical_, *this, u"power_progress_critical", nullptr);
    bind_child_or_throw(charging_, *this, u"charging", nullptr);
    // Until the first refresh only the plain bar is visible, since the constructor does not
    // refresh.
    critical_->set_visible(false);
    power_progress_critical_->set_visible(false);
    charging_->set_visible(false);
}

void BatteryIcon::refresh() {
    const BatteryState battery = battery_state();
    // A level the battery cannot tell never draws past the bar's ends.
    const double level = std::clamp(battery.level, 0.0, 1.0);
    power_progress_->set_value(level);
    power_progress_critical_->set_value(level);
    // Flags are compared as whole values: 8 shows the charging sign and hides the plain bar, 4
    // shows the critical bar and sign, and any other value, even 12, shows only the plain bar.
    charging_->set_visible(battery.flags == kCharging);
    power_progress_->set_visible(battery.flags != kCritical && battery.flags != kCharging);
    critical_->set_visible(battery.flags == kCritical);
    power_progress_critical_->set_visible(battery.flags == kCritical);
}

void BatteryIcon::click() {
    open_status_applet();
}

}  // namespace panemo
