#pragma once

#include <memory>
#include <vector>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/menus/MenuItem.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"

namespace skin {

class Button;
class ListItem;
class SoftkeyMenuListener;
class Text;
class VList;

// The programs' menu: a skinned popup with a panel, a caption, a kinetic
// list of rows and a cancel button. It knows no command; its owner fills
// each level through SoftkeyMenuListener::fill_menu (the protocol is
// described there). Owners build it once and open their root level with
// as_root true when the menu soft key is pressed.
class SoftkeyMenu : public Form, public VListItemProvider, public ButtonListener {
public:
    // section is the popup's skin section ("Menu"), row_kind the section of
    // a plain row ("MenuElement"). Loads the skin at once.
    SoftkeyMenu(void* context, Properties& properties, SoftkeyMenuListener* listener,
                WString section, WString row_kind);

    // Shows the level called name: a new level replaces the rows (and, with
    // as_root, pushes the popup); the same names as now refresh the rows in
    // place; no rows close the popup. An empty caption shows the
    // translation of name.
    void open(const WString& name, const WString& caption, bool as_root);
    // Tells the owner (an empty name), then closes.
    void cancel();
    // Leaves the form stack with the popup's transition.
    void close();

    const std::vector<MenuItem>& items() const { return items_; }
    const WString& row_kind() const { return row_kind_; }
    VList* list() const { return list_; }
    Node* panel() const { return panel_; }

    // Loads the popup's section: "panel" and "vlist" are required
    // (kelmon::NodeNotFound), "caption" and "cancel" optional.
    void reload_skin(Properties& properties) override;
    // Backspace cancels; other keys go to the list.
    bool on_key(const KeyEvent& event) override;

    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    // A row takes its section again only when the item's kind differs.
    bool reuses_rows() const override { return true; }
    // Chooses the row unless it is disabled.
    void on_select(VList* list, const int& index) override;
    // The cancel button.
    void on_click(Button* button, const ClickEvent& event) override;

private:
    bool same_level(const std::vector<MenuItem>& fresh, bool as_root) const;
    void show_level(bool as_root);
    void rebind_rows();

    void* context_{nullptr};
    WString section_;
    WString row_kind_;
    VList* list_{nullptr};
    Button* cancel_button_{nullptr};
    Node* panel_{nullptr};
    Text* caption_{nullptr};
    SoftkeyMenuListener* listener_{nullptr};
    std::vector<MenuItem> items_;
    // Shown again in the caption after a skin reload.
    WString caption_text_;
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace skin
