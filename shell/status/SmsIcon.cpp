/*
 * Puts the unread text-message count on the badge.
 */
#include "shell/status/SmsIcon.h"

#include "framework/foundation/io/FileSystem.h"
#include "framework/skin/file/Properties.h"
#include "shell/device/DeviceState.h"
#include "shell/launch/ProgramLaunch.h"

namespace panemo {

SmsIcon::SmsIcon(Properties& properties, const ShellItem&) : CountIcon(u"sms", u"") {
    build(properties, u"SmsIcon", properties.translate(u"Sms"));
    refresh();
}

int SmsIcon::count() const {
    return unread_sms_count();
}

void SmsIcon::click() {
    WString pellow;
    // The installed messaging program is preferred when the search finds it; otherwise tmail.exe
    // opens on its SMS service.
    if (find_installed_file(u"Ostrel Pellow", u"Pellow.exe", pellow)) {
        run_program(pellow, u"");
    } else {
        run_program(u"%windows%/tmail.exe", u"-service \"SMS\"");
    }
}

}  // namespace panemo
