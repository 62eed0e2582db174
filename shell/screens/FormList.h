#pragma once

#include <map>

#include "framework/foundation/core/Document.h"
#include "framework/skin/tree/Form.h"
#include "shell/store/ShellEvent.h"
#include "shell/store/ShellItem.h"

class Properties;

// The program list: the programs or the settings of the item store, sorted
// by name, with ticks; back hands the ticked keys to the home screen as
// icons of the kind given to show.
class FormList : public Form, public DocumentListener<ShellEvent> {
public:
    explicit FormList(Properties& properties);
    ~FormList() override;
    FormList(const FormList&) = delete;
    FormList& operator=(const FormList&) = delete;

    // Shows items (a map of the item store, not owned) to become icons of kind.
    void show(const std::map<WString, ShellItem>& items, const WString& kind);
    bool shown() const { return shown_; }

    // Loads the screen's section again and binds its nodes.
    void reload_skin(Properties& properties) override;
    void on_document_refresh(const ShellEvent& event) override;

private:
    bool shown_{false};
};
