#pragma once

#include <array>

#include "framework/platform/text/WString.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "shell/PanemoNamespace.h"

namespace skin {
class Button;
class MultiNode;
class Properties;
class Text;
}  // namespace skin

namespace panemo {

class FormTask;
class SystemIcon;

// A row of the task list (section "TaskListElement"): up to six cells, each
// a task's icon and title on a button that brings its window to the front,
// and a stop button that asks the program to close, showing the waiting
// wheel in place of the icon, and ends it when pressed again while waiting.
// Row r, cell c shows task c + r * columns.
class TaskListElement : public ListItem, public ButtonListener {
public:
    static constexpr int kCells = 6;

    // The nodes of one cell, "button0" to "button5".
    struct Cell {
        Node* container{nullptr};
        Button* button{nullptr};  // "tasknodebtn"
        Node* ptr{nullptr};
        SystemIcon* icon{nullptr};  // "iconnode"
        Text* text{nullptr};
        Button* stop{nullptr};
        MultiNode* wait{nullptr};  // "iphoneWait"
        // What "text" shows as loaded, which a cell without a task shows
        // again when a kept row comes back.
        WString skin_text;
    };

    // Loads the section and binds every cell (kelmon::NodeNotFoundInSkin,
    // kelmon::NodeNotFound); the task count and columns are the form's now.
    TaskListElement(Properties& properties, int columns, FormTask& form);

    void bind(VList* list, const int& index, bool fresh) override;
    void on_click(Button* button, const ClickEvent& event) override;

    const Cell& cell(int c) const { return cells_[static_cast<size_t>(c)]; }
    bool waiting(int c) const { return waiting_[static_cast<size_t>(c)]; }

private:
    void bind_cell(int c);
    int task_index(int c) const { return c + index * columns_; }
    // Cells of this row that show a task.
    int used_cells() const;
    void set_waiting(int c, bool waiting);
    void press_stop(int c);

    FormTask& form_;
    int count_{0};
    int columns_{1};
    std::array<bool, kCells> waiting_{};
    std::array<Cell, kCells> cells_{};
};

}  // namespace panemo
