/*
 * Plus action icon with an empty parameter, marked as not deletable.
 */
#include "shell/icons/links/PlusIcon.h"

#include "shell/store/ShellEvent.h"
#include "shell/store/ShellItem.h"

namespace panemo {

PlusIcon::PlusIcon(Properties& properties, const ShellItem&)
    : ActionIcon(properties, u"plus", u"", u"PlusIcon", u"Menu") {
    deletable = false;
}

// Every click on the icon posts the request to open the add-icon menu, whichever button it comes
// from.
void PlusIcon::on_click(Button*, const ClickEvent&) {
    ShellEvent event;
    event.open_plus_menu = true;
    post_from_centre(event);
}

}  // namespace panemo
