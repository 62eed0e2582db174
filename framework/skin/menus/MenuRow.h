#pragma once

#include <array>

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/ListItem.h"

namespace skin {

class Button;
class SoftkeyMenu;

// One row of a soft-key menu's list. Each binding loads the row's section
// (the item's kind, or the menu's row kind, with "Disabled" appended for a
// disabled item), shows its text, separator and check, and binds the
// optional buttons "About", "Help", "Minimize" and "Exit", whose clicks open
// their id as a menu name. A row with all four buttons is a bar of buttons,
// not a choice: the keyboard highlight skips it.
class MenuRow : public ListItem, public ButtonListener {
public:
    explicit MenuRow(SoftkeyMenu& menu);

    // Throws kelmon::NodeNotFoundInSkin naming the section when the skin
    // has no such row section.
    void bind(VList* list, const int& index, bool fresh) override;
    void on_click(Button* button, const ClickEvent& event) override;

    // The item name of the bar of buttons, which keeps its skin's texts.
    static constexpr WStringView kButtonBarName = u"Magic4Buttons";

private:
    SoftkeyMenu& menu_;
    std::array<Button*, 4> buttons_{};
    // The section loaded now, so that a rebinding of the same kind keeps
    // the row's nodes (and the list's state on them).
    WString loaded_section_;
};

}  // namespace skin
