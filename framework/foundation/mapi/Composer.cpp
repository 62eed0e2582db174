/*
 * Starts the system message composer as a separate program. Its path comes from the device's
 * configured OS major version, and a text message's command line is built from the first message
 * store whose name mentions SMS.
 */
#include "framework/foundation/mapi/Composer.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/mapi/MessageStores.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/Launcher.h"

namespace foundation {

WString composer_program() {
    // Without an os_major setting the default 5 picks Tmail.exe; a configured 2 picks pmail.exe.
    const int64_t major = platform::Device::current().config().get_int("os_major", 5);
    return major < 3 ? u"\\Windows\\pmail.exe" : u"\\Windows\\Tmail.exe";
}

void compose_sms(WStringView number, WStringView text) {
    WString service;
    bool found = false;
    // The match is case-sensitive, and the first matching store in list order is used.
    for (const WString& name : list_message_stores()) {
        if (name.find(u"SMS") != WString::npos) {
            service = name;
            found = true;
            break;
        }
    }
    if (!found) {
        return;
    }
    // Each value is quoted so that spaces in the store name, number or body stay inside one
    // argument.
    const WString command_line = u"-service " + platform::quote_command_argument(service) +
                                 u" -to " + platform::quote_command_argument(number) + u" -body " +
                                 platform::quote_command_argument(text);
    log_stream() << "cmd_line = " << command_line << "\n";
    platform::launch(composer_program(), command_line);
}

void compose_email(WStringView command_line) {
    platform::launch(composer_program(), command_line);
}

}  // namespace foundation
