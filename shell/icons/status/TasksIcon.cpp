/*
 * A count icon whose number is the active task count. A click starts its item's path, and shows a
 * bad image when the start fails.
 */
#include "shell/icons/status/TasksIcon.h"

#include "framework/foundation/strings/Strings.h"
#include "framework/foundation/system/Paths.h"
#include "shell/system/DeviceState.h"
#include "shell/system/ProgramLaunch.h"

TasksIcon::TasksIcon(Properties& properties, const ShellItem& item)
    : CountIcon(u"tasks", item.path), item_(item) {
    build(properties, u"TasksIcon", file_title(item.path));
    refresh();
}

int TasksIcon::count() const {
    return active_task_count();
}

void TasksIcon::click() {
    // The lower-cased, expanded poutlook.exe path goes in as the command-line parameters.
    if (!run_program(item_.path, to_lower(expand_path(u"%windows%/poutlook.exe")))) {
        show_bad_image();
    }
}
