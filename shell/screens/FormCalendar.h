#pragma once

#include "framework/foundation/core/Document.h"
#include "framework/foundation/core/Point.h"
#include "framework/skin/tree/Form.h"
#include "shell/store/ShellEvent.h"

class Properties;

// The calendar: a popup list of the coming appointment occurrences under
// the captions of today, tomorrow and the day after; a row opens the
// system calendar on its date.
class FormCalendar : public Form, public DocumentListener<ShellEvent> {
public:
    explicit FormCalendar(Properties& properties);
    ~FormCalendar() override;
    FormCalendar(const FormCalendar&) = delete;
    FormCalendar& operator=(const FormCalendar&) = delete;

    // Lists the coming occurrences afresh, zooming from the tap point.
    void show(Point point);
    bool shown() const { return shown_; }

    // Loads the screen's section again and binds its nodes.
    void reload_skin(Properties& properties) override;
    void on_document_refresh(const ShellEvent& event) override;

private:
    bool shown_{false};
};
