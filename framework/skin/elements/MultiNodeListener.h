#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/ButtonEvents.h"
#include "framework/skin/tree/NodeListener.h"

namespace skin {

class MultiNode;

// What a multinode's owner hears of it. Implemented as a sub-object of the
// owner; bind_child sets it on the multinode.
class MultiNodeListener : public virtual NodeListener {
public:
    // The shown state's button was clicked. By default the next state is
    // shown, with the argument 1.
    virtual void on_click(MultiNode* multinode);
    // Another state is shown: argument 0 from the movie, 1 from a click, or
    // whatever the caller of set_state passed.
    virtual void on_state_changed(MultiNode* multinode, const int& argument) = 0;
    virtual void on_press_changed(MultiNode* /*multinode*/, const PressEvent& /*event*/) {}
};

}  // namespace skin
