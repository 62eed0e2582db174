#pragma once

#include "framework/foundation/core/Document.h"
#include "framework/skin/tree/Form.h"
#include "shell/store/ShellEvent.h"

class Properties;

// The file finder: one folder at a time, an up row, the folders, then the
// files; a chosen file becomes a file icon. The folder shown last is shown
// again next time.
class FormFinder : public Form, public DocumentListener<ShellEvent> {
public:
    explicit FormFinder(Properties& properties);
    ~FormFinder() override;
    FormFinder(const FormFinder&) = delete;
    FormFinder& operator=(const FormFinder&) = delete;

    // Opens at the kept folder or its nearest existing parent.
    void show();
    bool shown() const { return shown_; }

    // Loads the screen's section again and binds its nodes.
    void reload_skin(Properties& properties) override;
    void on_document_refresh(const ShellEvent& event) override;

private:
    bool shown_{false};
};
