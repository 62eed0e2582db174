#pragma once

#include <memory>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"

namespace skin {

class Button;
class SoftkeyMenuListener;

// The about screen: the full-screen form of the skin section "About", a
// list whose first row ("AboutElementTop") shows the program's name and
// the title it was given, a "back" button that closes it, and a soft-key
// menu of its own (section "Menu", row kind "MenuElement", the menu itself
// as its context) whose levels the owner fills. The buttons of the top row
// open that menu with their id as the root name, so the owner decides what
// the maker's links do.
class AboutContainer : public Form, public VListItemProvider, public ButtonListener {
public:
    // owner fills the about screen's menu; null leaves it empty.
    AboutContainer(Properties& properties, SoftkeyMenuListener* owner, WString title);

    // Remembers the page and its argument and pushes the screen as a
    // full-screen form with its transition.
    void show_page(int page, int argument);
    // Leaves the form stack with the transition.
    void close();

    const WString& title() const { return title_; }
    SoftkeyMenuListener* owner() const { return owner_; }
    SoftkeyMenu& menu() { return menu_; }
    int page() const { return page_; }
    int argument() const { return argument_; }

    // Loads "About" (kelmon::NodeNotFoundInSkin) and binds "about_panel",
    // its "list" and the "back" button (kelmon::NodeNotFound).
    void reload_skin(Properties& properties) override;

    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    void on_select(VList* list, const int& index) override;
    // The "back" button.
    void on_click(Button* button, const ClickEvent& event) override;

    // The buttons of the top row.
    void on_row_button(const WString& id, const WString& text);

private:
    WString title_;
    SoftkeyMenuListener* owner_{nullptr};
    SoftkeyMenu menu_;
    Node* about_panel_{nullptr};
    VList* list_{nullptr};
    Button* back_{nullptr};
    int page_{0};
    int argument_{0};
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace skin
