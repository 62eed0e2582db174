#pragma once

#include "framework/foundation/core/Document.h"
#include "framework/skin/tree/Form.h"
#include "shell/store/ShellEvent.h"

class Properties;

// The contacts list: every contact of the item store, sorted by name, with
// ticks and an alphabet ruler; back hands the ticked contacts to the home
// screen.
class FormContactsList : public Form, public DocumentListener<ShellEvent> {
public:
    explicit FormContactsList(Properties& properties);
    ~FormContactsList() override;
    FormContactsList(const FormContactsList&) = delete;
    FormContactsList& operator=(const FormContactsList&) = delete;

    // Rebuilds the rows, clears the ticks and pushes the screen.
    void show();
    bool shown() const { return shown_; }

    // Loads the screen's section again and binds its nodes.
    void reload_skin(Properties& properties) override;
    void on_document_refresh(const ShellEvent& event) override;

private:
    bool shown_{false};
};
