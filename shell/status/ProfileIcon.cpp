/*
 * Shows ring_profile()'s value as the state; a click notifies the item store's listeners with an
 * event asking for the profile menu, leaving the change to whoever handles it.
 */
#include "shell/status/ProfileIcon.h"

#include "framework/skin/file/Properties.h"
#include "shell/device/RingProfile.h"
#include "shell/store/ItemStore.h"

namespace panemo {

ProfileIcon::ProfileIcon(Properties& properties, const ShellItem&) : StateIcon(u"profile", u"") {
    build_with_state(properties, u"ProfileIcon", properties.translate(u"Profile"),
                     u"indicator_profile");
    refresh();
}

int ProfileIcon::state() {
    return ring_profile();
}

void ProfileIcon::click() {
    ShellEvent event;
    event.open_profile_menu = true;
    ItemStore::instance()->notify(event);
}

}  // namespace panemo
