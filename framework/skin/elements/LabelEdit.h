#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/EditListener.h"
#include "framework/skin/tree/Node.h"

namespace skin {

class Button;
class Edit;
class Text;

// An edit field with a hint: the label "#text" shows while the edit "#edit"
// is empty, and the optional button "clear", which empties the edit, shows
// while it is not. The owner hears of every change of the edit through
// edit_listener.
class LabelEdit : public Node, public EditListener, public ButtonListener {
public:
    // The skin keys load reads beyond the node's.
    struct Keys {
        static constexpr SkinKey text{u"text", SkinValueType::string};
        static constexpr std::array all{text};
    };

    // Throws kelmon::NodeNotFound when "#edit" or "#text" is missing.
    void load(Properties& properties, SkinRecord record) override;

    void on_change(Edit* changed) override;
    void on_click(Button* button, const ClickEvent& event) override;

    // The hint, translated.
    WString text;
    // Descendants, owned by the tree.
    Edit* edit{nullptr};
    Text* label{nullptr};
    Button* clear{nullptr};
    // The owner's; not owned.
    EditListener* edit_listener{nullptr};

private:
    // The label while the edit is empty, the clear button while it is not.
    void show_hint();
};

}  // namespace skin
