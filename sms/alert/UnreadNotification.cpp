#include "sms/alert/UnreadNotification.h"

#include <cstdio>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/registry/AppNotification.h"

namespace pellow {

namespace {

void log_result(const char* what, uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X\n", code);
    log_stream() << what << text;
}

}  // namespace

bool set_app_notification(WStringView name, WStringView command_line) {
    log_stream() << "set_app_notification " << name << " " << command_line << "\n";
    log_stream() << "set_app_notification fun good\n";
    platform::RegistryNotification registration;
    registration.name = WString(name);
    registration.root = u"HKEY_CURRENT_USER";
    registration.key = u"System\\State\\Messages\\SMS\\Unread";
    registration.value = u"Count";
    registration.condition = platform::NotificationCondition::NotEqual;
    registration.mask = 0xFFFFFFFF;
    registration.target = 0;
    registration.command_line = WString(command_line);
    registration.flags = platform::kNoNameOnCommandLine;
    const uint32_t code = registry_notify_app(registration);
    log_result("set_app_notification result=", code);
    return code == platform::kNotificationOk || code == platform::kNotificationExists;
}

bool stop_app_notification(WStringView name) {
    log_stream() << "stop_app_notification " << name << "\n";
    log_stream() << "stop_app_notification fun good\n";
    log_result("stop_app_notification result=", registry_stop_notification(name));
    return true;
}

}  // namespace pellow
