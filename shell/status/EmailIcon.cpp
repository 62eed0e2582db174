/*
 * Puts the unread e-mail count on the badge; a click starts tmail.exe from the Windows directory
 * with no parameters.
 */
#include "shell/status/EmailIcon.h"

#include "framework/skin/file/Properties.h"
#include "shell/device/DeviceState.h"
#include "shell/launch/ProgramLaunch.h"

namespace panemo {

EmailIcon::EmailIcon(Properties& properties, const ShellItem&) : CountIcon(u"email", u"") {
    build(properties, u"EmailIcon", properties.translate(u"Email"));
    refresh();
}

int EmailIcon::count() const {
    return unread_email_count();
}

void EmailIcon::click() {
    run_program(u"%windows%/tmail.exe", u"");
}

}  // namespace panemo
