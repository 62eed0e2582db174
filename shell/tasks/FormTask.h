#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/foundation/core/Point.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "shell/PanemoNamespace.h"
#include "shell/store/ShellEvent.h"
#include "shell/tasks/TaskModel.h"

namespace skin {
class Button;
class Properties;
class VList;
}  // namespace skin

namespace panemo {

// The task list: a popup grid of the programs with a visible, titled
// window; a cell activates its window, its stop button asks the program to
// close and, pressed again, ends it.
class FormTask : public Form,
                 public DocumentListener<ShellEvent>,
                 public ButtonListener,
                 public VListItemProvider {
public:
    // The most cells a row holds.
    static constexpr int kMostColumns = 6;
    // The title close-all leaves alone: the shell's own.
    static constexpr const WChar* kShellTitle = u"Panemo";

    explicit FormTask(Properties& properties);
    FormTask(const FormTask&) = delete;
    FormTask& operator=(const FormTask&) = delete;

    // Lists the running tasks afresh, zooming from the tap point.
    void show(Point point);
    // Re-enters full screen unless windowed, and lays the grid out again.
    void on_layout_changed();
    bool shown() const { return shown_; }

    // Loads the screen's section again and binds its nodes.
    void reload_skin(Properties& properties) override;
    void on_document_refresh(const ShellEvent& event) override;

    // Lists the tasks afresh, sorted by title, in rows of columns() cells.
    void refresh();
    // Leaves the screen with its transition.
    void close();
    // After the children: the first window asked to close that has gone
    // since is forgotten and the grid rebuilt (one a tick).
    void tick(double seconds) override;

    void on_click(Button* button, const ClickEvent& event) override;
    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    bool reuses_rows() const override { return true; }
    void on_select(VList* list, const int& index) override;

    // Cells per row for a screen width in pixels: the width in skin units
    // less the frame's 44, by 70 units a cell in the "light" skin and 65 in
    // the others; one to six.
    static int columns_for(int screen_width, int scale_shift, bool light_skin);
    int columns() const { return columns_; }
    int row_count() const;

    // The windows asked to close that were there when last looked at.
    bool is_pending(uint64_t window) const;
    void add_pending(uint64_t window);
    void drop_pending(uint64_t window);
    const std::vector<uint64_t>& pending() const { return pending_; }

    // Tells the item store's listeners that the tasks changed.
    static void post_refresh_tasks();

    TaskModel& model() { return model_; }
    VList* list() const { return list_; }
    Button* back_button() const { return btn_back_; }
    Button* close_all_button() const { return btn_close_all_; }

private:
    VList* list_{nullptr};
    Button* btn_back_{nullptr};
    Button* btn_close_all_{nullptr};
    Node* border_{nullptr};
    bool shown_{false};
    std::vector<uint64_t> pending_;
    int columns_{1};
    TaskModel model_;
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace panemo
