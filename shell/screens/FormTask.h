#pragma once

#include "framework/foundation/core/Document.h"
#include "framework/foundation/core/Point.h"
#include "framework/skin/tree/Form.h"
#include "shell/store/ShellEvent.h"

class Properties;

// The task list: a popup grid of the programs with a visible, titled
// window; a cell activates its window, its stop button asks the program to
// close and, pressed again, ends it.
class FormTask : public Form, public DocumentListener<ShellEvent> {
public:
    explicit FormTask(Properties& properties);
    ~FormTask() override;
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

private:
    bool shown_{false};
};
