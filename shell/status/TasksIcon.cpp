/*
 * Puts the active task count on the badge and labels the icon with the shortcut's file title. A
 * click starts the shortcut with the lowercased, expanded poutlook.exe path as its parameters.
 */
#include "shell/status/TasksIcon.h"

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/strings/Strings.h"
#include "shell/device/DeviceState.h"
#include "shell/launch/ProgramLaunch.h"

namespace panemo {

TasksIcon::TasksIcon(Properties& properties, const ShellItem& item)
    : CountIcon(u"tasks", item.path), item_(item) {
    build(properties, u"TasksIcon", file_title(item.path));
    refresh();
}

int TasksIcon::count() const {
    return active_task_count();
}

void TasksIcon::click() {
    if (!run_program(item_.path, to_lower(expand_path(u"%windows%/poutlook.exe")))) {
        show_bad_image();
    }
}

}  // namespace panemo
