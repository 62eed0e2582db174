/*
 * Puts the missed-call count on the badge.
 */
#include "shell/status/PhoneIcon.h"

#include "framework/foundation/io/FileSystem.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/skin/file/Properties.h"
#include "shell/launch/ProgramLaunch.h"

namespace panemo {

PhoneIcon::PhoneIcon(Properties& properties, const ShellItem&) : CountIcon(u"phone", u"") {
    build(properties, u"PhoneIcon", properties.translate(u"Phone"));
    refresh();
}

int PhoneIcon::count() const {
    return get_missed_call_count();
}

void PhoneIcon::click() {
    WString contacts;
    // The contacts program opens on its recents view only when there are missed calls and the
    // program is found; otherwise the system phone program cprog.exe starts.
    if (count() != 0 && find_installed_file(u"Ostrel Lumadex", u"Lumadex.exe", contacts)) {
        run_program(contacts, u"recents");
    } else {
        run_program(u"%windows%/cprog.exe", u"");
    }
}

}  // namespace panemo
