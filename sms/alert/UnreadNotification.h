#pragma once

#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"

namespace pellow {

// The registration that starts the program with the command line whenever
// the phone's count of unread text messages is not zero. True when it is
// registered, also when a registration of that name was there already.
bool set_app_notification(WStringView name, WStringView command_line);
// Removes the registration of that name; false only when nothing could be
// asked.
bool stop_app_notification(WStringView name);

}  // namespace pellow
