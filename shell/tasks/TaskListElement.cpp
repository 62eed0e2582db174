#include "shell/tasks/TaskListElement.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/icons/SystemIcon.h"
#include "shell/tasks/FormTask.h"

namespace panemo {

namespace {

constexpr WStringView kSection = u"TaskListElement";

WString cell_id(int c) {
    return u"button" + WString(1, static_cast<WChar>(u'0' + c));
}

}  // namespace

TaskListElement::TaskListElement(Properties& properties, int columns, FormTask& form)
    : form_(form),
      count_(static_cast<int>(form.model().tasks().size())),
      columns_(columns < 1 ? 1 : columns) {
    load_from_skin_or_throw(properties, kSection);
    for (int c = 0; c < kCells; ++c) {
        bind_cell(c);
    }
    // The cells take the presses; the row itself is never chosen.
    selectable = false;
}

void TaskListElement::bind_cell(int c) {
    Cell& cell = cells_[static_cast<size_t>(c)];
    bind_child_or_throw(cell.container, *this, cell_id(c), nullptr);
    bind_button_or_throw(cell.button, *cell.container, u"tasknodebtn", this);
    bind_child_or_throw(cell.ptr, *cell.button, u"ptr", nullptr);
    bind_child_or_throw(cell.icon, *cell.ptr, u"iconnode", nullptr);
    bind_child_or_throw(cell.text, *cell.button, u"text", nullptr);
    cell.skin_text = cell.text->text;
    bind_button_or_throw(cell.stop, *cell.container, u"stop", this);
    bind_child_or_throw(cell.wait, *cell.ptr, u"iphoneWait", nullptr);
    cell.wait->multinode_listener = nullptr;
    cell.wait->set_visible(false);
}

int TaskListElement::used_cells() const {
    const int rows = (count_ + columns_ - 1) / columns_;
    if (index != rows - 1 || count_ % columns_ == 0) {
        return columns_;
    }
    return count_ % columns_;
}

void TaskListElement::bind(VList* list, const int& row, bool fresh) {
    ListItem::bind(list, row, fresh);
    // A row the list kept comes back after the tasks or the columns changed.
    count_ = static_cast<int>(form_.model().tasks().size());
    columns_ = std::max(form_.columns(), 1);
    // The cells show the tasks of the row's index, which the list sets
    // before it binds; a row without one has no tasks to show.
    if (index < 0) {
        return;
    }
    const int used = used_cells();
    const std::vector<TaskRecord>& tasks = form_.model().tasks();
    for (int c = 0; c < kCells; ++c) {
        Cell& cell = cells_[static_cast<size_t>(c)];
        cell.container->set_visible(c < columns_);
        if (c >= columns_) {
            continue;
        }
        const bool used_cell = c < used;
        cell.button->set_enabled(used_cell);
        cell.ptr->set_visible(used_cell);
        cell.stop->set_visible(used_cell);
        const int task = task_index(c);
        if (!used_cell || task >= count_ || task >= static_cast<int>(tasks.size())) {
            cell.text->set_text(cell.skin_text);
            continue;
        }
        const TaskRecord& record = tasks[static_cast<size_t>(task)];
        cell.icon->set_hicon(record.icon, false);
        cell.text->set_text(record.title);
        set_waiting(c, form_.is_pending(record.hwnd));
    }
}

void TaskListElement::set_waiting(int c, bool waiting) {
    Cell& cell = cells_[static_cast<size_t>(c)];
    waiting_[static_cast<size_t>(c)] = waiting;
    cell.wait->set_visible(waiting);
    cell.icon->set_visible(!waiting);
}

void TaskListElement::on_click(Button* button, const ClickEvent&) {
    for (int c = 0; c < kCells; ++c) {
        const Cell& cell = cells_[static_cast<size_t>(c)];
        if (task_index(c) >= count_) {
            continue;
        }
        if (button == cell.button) {
            if (form_.model().activate_task(task_index(c))) {
                form_.close();
            }
            return;
        }
        if (button == cell.stop) {
            press_stop(c);
            return;
        }
    }
}

// The first press asks the program to close and waits for its window to
// go; a second press while waiting ends the process. This row may be gone
// once the tasks are posted as changed: nothing of it is used after that.
void TaskListElement::press_stop(int c) {
    TaskModel& model = form_.model();
    const int task = task_index(c);
    if (!model.close_task(task)) {
        return;
    }
    const uint64_t window = model.tasks()[static_cast<size_t>(task)].hwnd;
    if (!waiting_[static_cast<size_t>(c)]) {
        form_.add_pending(window);
        set_waiting(c, true);
        return;
    }
    if (!model.kill_task(task)) {
        form_.drop_pending(window);
    }
    FormTask::post_refresh_tasks();
}

}  // namespace panemo
