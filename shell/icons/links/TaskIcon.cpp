/*
 * Task action icon with an empty parameter, marked as not deletable; a click on its button posts
 * the request to open the running-tasks screen.
 */
#include "shell/icons/links/TaskIcon.h"

#include "shell/store/ShellEvent.h"
#include "shell/store/ShellItem.h"

namespace panemo {

TaskIcon::TaskIcon(Properties& properties, const ShellItem&)
    : ActionIcon(properties, u"task", u"", u"TaskIcon", u"Running") {
    deletable = false;
}

void TaskIcon::on_click(Button* button, const ClickEvent&) {
    // Clicks from other buttons are ignored.
    if (button != button_) {
        return;
    }
    ShellEvent event;
    event.open_tasks = true;
    post_from_centre(event);
}

}  // namespace panemo
