#pragma once

#include <array>
#include <map>
#include <vector>

#include "framework/platform/icons/IconTable.h"
#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"
#include "shell/tasks/TaskRecord.h"

namespace panemo {

// The running tasks: the visible, titled top-level windows of the device's
// other programs, with one icon per window class, and what the task list
// does to them (ask to close, end the process, bring to the front).
class TaskModel {
public:
    // Window classes never listed.
    static constexpr std::array<WStringView, 6> kExcludedClasses{
        u"Panemo", u"Explore", u"MS_SIPBUTTON", u"Dialog", u"MSClog", u"BOOKWIN"};
    // Window classes listed but never closed or ended.
    static constexpr std::array<WStringView, 1> kNonClosableClasses{u"DesktopExplorerWindow"};
    // The organiser's views, whose windows show the organiser's icon.
    static constexpr std::array<WStringView, 3> kOrganiserClasses{u"Calendar", u"Tasks Application",
                                                                  u"MSContactsUI"};
    static constexpr const WChar* kOrganiserProgram = u"\\Windows\\poutlook.exe";

    // Loads the organiser's icons for its classes.
    TaskModel();
    // Destroys every icon it holds.
    ~TaskModel();
    TaskModel(const TaskModel&) = delete;
    TaskModel& operator=(const TaskModel&) = delete;

    // Lists the windows afresh, in the window table's order, and gives each
    // the icon of its class, fetching one only for a class without one.
    void load_icons();
    // Orders the tasks by their titles, ignoring case.
    void sort_by_title();

    // Asks the task's window to close; false when there is no such task, it
    // may not be closed or its process is no longer the one listed.
    bool close_task(int i);
    // Ends the task's process, only while it still owns the listed window;
    // false when it was not ended.
    bool kill_task(int i);
    // Brings the task's window to the front; false when there is no such task.
    bool activate_task(int i);

    const std::vector<TaskRecord>& tasks() const { return tasks_; }
    const std::map<WString, platform::IconHandle>& icons() const { return icons_; }

private:
    const TaskRecord* task_at(int i) const;
    void list_windows();
    void fetch_icons();

    std::vector<TaskRecord> tasks_;
    // The first icon stored for a class stays; each is destroyed once.
    std::map<WString, platform::IconHandle> icons_;
};

}  // namespace panemo
