/*
 * Shared building and refresh for state icons: build_with_state has to run in the subclass
 * constructor before refresh, since refresh dereferences state_node_.
 */
#include "shell/status/StateIcon.h"

#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/tree/Binding.h"

namespace panemo {

void StateIcon::build_with_state(Properties& properties, WStringView section, const WString& label,
                                 const WString& state_id) {
    build(properties, section, label);
    bind_child_or_throw(state_node_, *this, state_id, nullptr);
    state_node_->multinode_listener = nullptr;
    image_->set_visible(false);
}

void StateIcon::refresh() {
    state_node_->set_state(state(), 0);
}

}  // namespace panemo
