#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "shell/PanemoNamespace.h"
#include "shell/store/ShellEvent.h"
#include "shell/store/ShellItem.h"

namespace skin {
class Button;
class Properties;
class VList;
}  // namespace skin

namespace panemo {

// The program list: the programs or the settings of the item store, sorted
// by name, with ticks; back hands the ticked keys to the home screen as
// icons of the kind given to show.
class FormList : public Form,
                 public DocumentListener<ShellEvent>,
                 public VListItemProvider,
                 public ButtonListener {
public:
    // A row: the item's key in the map shown and its title.
    struct Row {
        WString key;
        WString name;
    };

    explicit FormList(Properties& properties);
    FormList(const FormList&) = delete;
    FormList& operator=(const FormList&) = delete;

    // Shows items (a map of the item store, not owned) to become icons of kind.
    void show(const std::map<WString, ShellItem>& items, const WString& kind);
    bool shown() const { return shown_; }

    // Loads the screen's section again and binds its nodes.
    void reload_skin(Properties& properties) override;
    // Reloads the list on refresh_programs while shown, keeping rows and
    // ticks; leaves the screen on lock_engaged.
    void on_document_refresh(const ShellEvent& event) override;

    // A tap on a row turns its tick over.
    void on_select(VList* list, const int& index) override;
    // The row of the item the index's row names; none past the rows built
    // by show or for an item the map no longer holds.
    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    bool reuses_rows() const override { return true; }
    // Back posts programs_chosen with the ticked keys in row order, even
    // when none is ticked, and closes the screen.
    void on_click(Button* button, const ClickEvent& event) override;

    const std::vector<Row>& rows() const { return rows_; }
    const std::vector<bool>& checked() const { return checked_; }
    const WString& kind() const { return kind_; }
    VList* list() const { return list_; }
    Button* back_button() const { return btn_back_; }

private:
    void close();

    const std::map<WString, ShellItem>* items_{nullptr};
    std::vector<bool> checked_;
    std::vector<Row> rows_;
    Button* btn_back_{nullptr};
    VList* list_{nullptr};
    bool shown_{false};
    WString kind_;
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace panemo
