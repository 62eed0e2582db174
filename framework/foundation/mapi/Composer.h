#pragma once

#include "framework/platform/text/WString.h"

namespace foundation {

// The system's message composer: "\Windows\Tmail.exe", or
// "\Windows\pmail.exe" on a system whose major version (device.conf
// os_major) is below 3.
WString composer_program();

// Opens the composer on a new text message to `number` with `text`, through
// the first store whose name contains "SMS"; nothing happens without one.
// The command line is logged as "cmd_line = ...".
void compose_sms(WStringView number, WStringView text);

// Starts the composer with the caller's command line; nothing waits for it.
void compose_email(WStringView command_line);

}  // namespace foundation
