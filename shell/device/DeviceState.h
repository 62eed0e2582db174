#pragma once

#include <cstdint>

#include "framework/foundation/time/DateTime.h"
#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// The phone's state values that the shell's status icons show, read from the
// system state in the registry on every call (nothing is cached: the icons
// ask on each refresh). A missing value reads as 0, or as the caller's
// default text.

int unread_email_count();
int unread_sms_count();
int unread_im_count();
int active_task_count();
// The registered operator; fallback when there is none.
WString operator_name(WStringView fallback);
// The same written into out, whose buffer is kept: a reused out reads it
// without allocating.
void operator_name(WStringView fallback, WString& out);
// "WiFi" bit 4 (16) set.
bool is_wifi_on();
bool is_cradled();
// "Signal Strength Raw" * 0.01: 75 reads as 0.75.
double signal_strength();

// Whether any of the three clocks' alarms is set: its "AlarmFlags" is not a
// single zero byte. A clock without the value has no alarm set.
bool alarms_on();

// 0 (Monday) to 6 (Sunday), counted from 1 January 2006, a Sunday.
int weekday(const SystemTime& date);

}  // namespace panemo
