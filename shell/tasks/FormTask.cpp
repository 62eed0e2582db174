/*
 * Shows the running tasks as a popup grid and acts on them. show() clears the windows awaiting
 * close and calls refresh(), which reloads and sorts the TaskModel, works out the columns from the
 * screen width and skin, and resets the list to that many rows. The list then calls create_item,
 * which makes or reuses a TaskListElement row. Close-all asks each task except the shell to close
 * and records its window in pending_. tick() polls the window table until those windows go, and
 * ShellEvents trigger refreshing, closing on lock and relayout.
 */
#include "shell/tasks/FormTask.h"

#include <algorithm>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/ipc/WindowTable.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/app/ScreenMode.h"
#include "shell/app/ZoomAnimation.h"
#include "shell/store/ItemStore.h"
#include "shell/tasks/TaskListElement.h"

namespace panemo {

namespace {

constexpr WStringView kSection = u"FormTask";
// The room the popup's frame takes from the screen's width, in skin units.
constexpr int kFrameWidth = 44;
// Skin units per cell in the "light" skin; the next constant is for every other skin.
constexpr int kLightCellWidth = 70;
constexpr int kCellWidth = 65;

}  // namespace

FormTask::FormTask(Properties& properties) : Form(properties) {
    lifecycle_.load_timed(properties, "FormTask");
}

void FormTask::reload_skin(Properties& properties) {
    load_from_skin_or_throw(properties, kSection);
    // Cleared first so that, if a bind throws, these hold no button from an earlier load.
    btn_back_ = nullptr;
    btn_close_all_ = nullptr;
    bind_button_or_throw(btn_back_, *this, u"btnBack", this);
    bind_button_or_throw(btn_close_all_, *this, u"btnCloseAll", this);
    bind_child_or_throw(list_, *this, u"listTasks", nullptr);
    // The list asks this form for its rows through create_item.
    list_->set_provider(this);
    bind_child_or_throw(border_, *this, u"border", nullptr);
}

void FormTask::show(Point point) {
    shown_ = true;
    // Waiting marks from an earlier showing do not carry over.
    pending_.clear();
    refresh();
    animation = std::make_unique<ZoomAnimation>(point);
    if (Application* app = Application::instance()) {
        app->add_modal_form(this, true, true);
    }
}

void FormTask::close() {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
    shown_ = false;
}

int FormTask::columns_for(int screen_width, int scale_shift, bool light_skin) {
    // Example: width 480 at shift 1 gives 240 - 44 = 196, so 196 / 70 = 2 columns in the light
    // skin and 196 / 65 = 3 in the others. A width of 0 gives 0 here, which the clamp raises to 1.
    const int width = (screen_width >> scale_shift) - kFrameWidth;
    const int columns = width / (light_skin ? kLightCellWidth : kCellWidth);
    // A screen too narrow for one cell still shows the tasks one a row.
    return std::clamp(columns, 1, kMostColumns);
}

int FormTask::row_count() const {
    const int count = static_cast<int>(model_.tasks().size());
    // Rounds up: 7 tasks in 3 columns give (7 + 2) / 3 = 3 rows, and 0 tasks give 0. columns_ is
    // at least 1, so the division is defined.
    return (count + columns_ - 1) / columns_;
}

void FormTask::refresh() {
    model_.load_icons();
    model_.sort_by_title();
    Properties& properties = skin_properties();
    // The whole screen's width, also in windowed mode.
    const Application* app = Application::instance();
    // Without an application the width is 0, which yields a single column.
    const int screen_width = app ? app->get_client_rect().width : 0;
    columns_ = columns_for(screen_width, properties.scale_shift(),
                           file_title(properties.skin_path()) == u"light");
    // list_ is null until reload_skin has bound it.
    if (list_) {
        list_->reset(row_count());
    }
}

void FormTask::on_document_refresh(const ShellEvent& event) {
    // A hidden grid is not rebuilt here; show() refreshes it anyway.
    if (event.refresh_tasks && shown_) {
        refresh();
    }
    if (event.lock_engaged) {
        close();
    }
    if (event.layout_changed) {
        on_layout_changed();
    }
}

void FormTask::on_layout_changed() {
    reenter_fullscreen();
    log_stream() << "task resolution\n";
    if (shown_) {
        refresh();
    }
}

void FormTask::tick(double seconds) {
    Form::tick(seconds);
    if (pending_.empty()) {
        return;
    }
    // Runs only while windows await closing, and checks each pending id against the live table.
    const std::vector<platform::WindowEntry> windows = platform::enumerate_windows();
    const auto gone = std::find_if(pending_.begin(), pending_.end(), [&](uint64_t window) {
        return std::none_of(windows.begin(), windows.end(),
                            [&](const platform::WindowEntry& live) { return live.id == window; });
    });
    // Only the first vanished window is dropped per tick. If A and B both go, A is handled on this
    // tick and B on the next. Each drop triggers a full refresh.
    if (gone != pending_.end()) {
        pending_.erase(gone);
        refresh();
    }
}

void FormTask::on_click(Button* button, const ClickEvent&) {
    if (button == btn_back_) {
        close();
        return;
    }
    if (button != btn_close_all_) {
        return;
    }
    const std::vector<TaskRecord>& tasks = model_.tasks();
    for (size_t i = 0; i < tasks.size(); ++i) {
        // Tasks whose close_task fails (not closable, or the owner process is gone) are not added
        // as pending. Index i still matches the model, because nothing reloads it inside this
        // loop.
        if (tasks[i].title != kShellTitle && model_.close_task(static_cast<int>(i))) {
            pending_.push_back(tasks[i].hwnd);
        }
    }
    post_refresh_tasks();
}

void FormTask::create_item(std::unique_ptr<ListItem>& out, VList* list, int index) {
    // For an index outside the rows, out is left as given.
    if (index < 0 || index >= row_count()) {
        return;
    }
    // A kept row takes the form's current count and columns when it is bound.
    out = list->reuse_row<TaskListElement>();
    if (!out) {
        out = std::make_unique<TaskListElement>(skin_properties(), columns_, *this);
    }
}

void FormTask::on_select(VList*, const int&) {}

bool FormTask::is_pending(uint64_t window) const {
    return std::find(pending_.begin(), pending_.end(), window) != pending_.end();
}

void FormTask::add_pending(uint64_t window) {
    pending_.push_back(window);
}

void FormTask::drop_pending(uint64_t window) {
    // Removes every copy of the window.
    std::erase(pending_, window);
}

void FormTask::post_refresh_tasks() {
    ShellEvent event;
    event.refresh_tasks = true;
    // With no item store, nothing is posted.
    if (ItemStore* store = ItemStore::instance()) {
        store->notify(event);
    }
}

}  // namespace panemo
