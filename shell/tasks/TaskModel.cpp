#include "shell/tasks/TaskModel.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

#include "framework/foundation/core/Log.h"
#include "framework/platform/ipc/ProcessIdentity.h"
#include "framework/platform/ipc/RunningWindows.h"
#include "framework/platform/ipc/WindowClient.h"
#include "framework/platform/ipc/WindowTable.h"
#include "framework/platform/text/Unicode.h"
#include "shell/launch/FileIcons.h"

namespace panemo {

namespace {

// A window's socket takes a request at once (its server thread answers
// whatever the program's own thread is doing), so the list waits no longer
// than this for a window that does not.
constexpr std::chrono::milliseconds kRequestTimeout{500};

template <size_t N>
bool listed_in(const std::array<WStringView, N>& classes, WStringView name) {
    return std::find(classes.begin(), classes.end(), name) != classes.end();
}

// A window the list shows: another program's, visible, with a title and of
// a class that is not left out. The shell's own windows are never listed,
// so nothing in the list can close or end the shell itself.
bool is_listed(const platform::WindowEntry& window, const platform::ProcessIdentity& self) {
    return window.pid > 0 && window.visible && !window.title.empty() &&
           !(window.pid == self.pid && window.process_start == self.start_time) &&
           !listed_in(TaskModel::kExcludedClasses, window.class_name);
}

}  // namespace

TaskModel::TaskModel() {
    for (const WStringView window_class : kOrganiserClasses) {
        if (const platform::IconHandle icon = shell_file_icon(kOrganiserProgram)) {
            icons_.emplace(WString(window_class), icon);
        }
    }
}

TaskModel::~TaskModel() {
    std::set<platform::IconHandle> destroyed;
    for (const auto& [window_class, icon] : icons_) {
        if (destroyed.insert(icon).second) {
            platform::IconTable::instance().destroy(icon);
        }
    }
    icons_.clear();
    tasks_.clear();
}

void TaskModel::load_icons() {
    tasks_.clear();
    list_windows();
    const auto desktop = std::find_if(tasks_.begin(), tasks_.end(), [](const TaskRecord& task) {
        return task.window_class == kNonClosableClasses[0];
    });
    if (desktop != tasks_.end()) {
        tasks_.erase(desktop);
    }
    log_stream() << "load_icons\n";
    fetch_icons();
}

void TaskModel::list_windows() {
    const platform::ProcessIdentity self = platform::ProcessIdentity::self();
    for (platform::WindowEntry& window : platform::enumerate_windows()) {
        if (!is_listed(window, self)) {
            continue;
        }
        TaskRecord task;
        task.hwnd = window.id;
        task.process_id = window.pid;
        task.title = window.title;
        task.window_class = window.class_name;
        task.closable = !listed_in(kNonClosableClasses, window.class_name);
        task.window = std::move(window);
        tasks_.push_back(std::move(task));
    }
}

// Each class keeps the first icon it got: the organiser's for its views,
// else the one of the first listed window of the class. A class that has
// one fetches none, so every icon made is kept (and destroyed once).
void TaskModel::fetch_icons() {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        TaskRecord& task = tasks_[i];
        log_stream() << "icon = " << static_cast<int>(i) << "\n";
        task.path = task.window.program;
        const auto known = icons_.find(task.window_class);
        platform::IconHandle icon = known == icons_.end() ? 0 : known->second;
        if (known == icons_.end() && !task.path.empty()) {
            icon = shell_file_icon(task.path);
            if (icon != 0) {
                icons_.emplace(task.window_class, icon);
            }
        }
        // The platform keeps no system image list: the index is always 0.
        log_stream() << "path=" << task.path << " " << task.window_class << " " << task.title
                     << "   icon = '" << std::to_string(icon).c_str() << "'  icon_index='0\n";
        task.icon = icon;
    }
    log_stream() << "end\n";
}

void TaskModel::sort_by_title() {
    std::stable_sort(tasks_.begin(), tasks_.end(), [](const TaskRecord& a, const TaskRecord& b) {
        return platform::lower_text(a.title) < platform::lower_text(b.title);
    });
}

const TaskRecord* TaskModel::task_at(int i) const {
    return i < 0 || i >= static_cast<int>(tasks_.size()) ? nullptr
                                                         : &tasks_[static_cast<size_t>(i)];
}

bool TaskModel::close_task(int i) {
    const TaskRecord* task = task_at(i);
    if (!task || !task->closable) {
        return false;
    }
    // The process that owned the window when it was listed must still run;
    // the close is handed to the window, which decides what it does.
    const platform::ProcessIdentity owner{task->window.pid, task->window.process_start};
    if (!owner.is_running()) {
        return false;
    }
    platform::send_close(task->window, kRequestTimeout);
    return true;
}

bool TaskModel::kill_task(int i) {
    const TaskRecord* task = task_at(i);
    if (!task || !task->closable) {
        return false;
    }
    return platform::end_window_process(task->window) == platform::EndProcessResult::Ended;
}

bool TaskModel::activate_task(int i) {
    const TaskRecord* task = task_at(i);
    if (!task) {
        return false;
    }
    platform::bring_to_front(task->window, kRequestTimeout);
    return true;
}

}  // namespace panemo
