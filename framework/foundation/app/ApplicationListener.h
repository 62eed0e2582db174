#pragma once

#include "framework/foundation/input/InputEvents.h"
#include "framework/platform/text/WString.h"

namespace foundation {

class FormNode;

// The program's controller as the framework sees it. The controller sets
// itself as the Application's listener; the framework never deletes it.
class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;

    // A command line handed over by a second start of the program.
    virtual void on_other_instance_started(const WString& command_line);
    // WM_CLOSE: false keeps the window.
    virtual bool can_close() { return true; }
    virtual void on_form_added(FormNode*) {}
    virtual void on_form_removed(FormNode*) {}
    virtual void on_resolution_changed() {}
    virtual void on_help() {}
    virtual void on_deactivate() {}
    virtual void on_activate() {}
    // Offered every key before the form stack sees it; true consumes it.
    virtual bool on_key(const KeyEvent&) { return false; }
};

}  // namespace foundation
