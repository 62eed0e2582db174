#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/ListItem.h"

namespace skin {

class AboutContainer;
class Button;

// The first row of the about screen (section "AboutElementTop"): the
// program's name in "app" and the container's title in "version" (both
// optional), the node "portal" and the buttons "btn_portal" and "ostrel"
// (required: kelmon::NodeNotFound naming the row and the node).
class AboutElementTop : public ListItem, public ButtonListener {
public:
    explicit AboutElementTop(AboutContainer& container);

    // Loads the section on first binding (kelmon::NodeNotFoundInSkin).
    void bind(VList* list, const int& index, bool fresh) override;
    // Hands the button's id to the container.
    void on_click(Button* button, const ClickEvent& event) override;

private:
    void bind_button(Button*& out, const WString& id);

    AboutContainer& container_;
    Node* portal_{nullptr};
    Button* portal_button_{nullptr};
    Button* maker_button_{nullptr};
};

}  // namespace skin
