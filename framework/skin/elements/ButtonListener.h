#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/ButtonEvents.h"
#include "framework/skin/tree/NodeListener.h"

namespace skin {

class Button;

// What a button's owner hears of it. Implemented as a sub-object of the
// owner; bind_child sets it on the button.
class ButtonListener : public virtual NodeListener {
public:
    virtual void on_click(Button* button, const ClickEvent& event) = 0;
    virtual void on_press_changed(Button* /*button*/, const PressEvent& /*event*/) {}
    virtual void on_drag(Button* /*button*/, DragEvent& /*event*/) {}
};

}  // namespace skin
