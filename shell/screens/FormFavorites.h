#pragma once

#include "framework/foundation/core/Document.h"
#include "framework/skin/tree/Form.h"
#include "shell/store/ShellEvent.h"

class Properties;

// The favorites: the saved web links of the browser's favorites folder and
// of the first link list file, sorted by name; a chosen link becomes a URL
// icon.
class FormFavorites : public Form, public DocumentListener<ShellEvent> {
public:
    explicit FormFavorites(Properties& properties);
    ~FormFavorites() override;
    FormFavorites(const FormFavorites&) = delete;
    FormFavorites& operator=(const FormFavorites&) = delete;

    // Collects the links afresh and pushes the screen.
    void show();
    bool shown() const { return shown_; }

    // Loads the screen's section again and binds its nodes.
    void reload_skin(Properties& properties) override;
    void on_document_refresh(const ShellEvent& event) override;

private:
    bool shown_{false};
};
