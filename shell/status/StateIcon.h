#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/StatusIcon.h"

namespace skin {
class MultiNode;
}

namespace panemo {

// A status icon that shows its state as one of the pictures of a
// multi-state child, in place of its own picture.
class StateIcon : public StatusIcon {
public:
    void refresh() override;

protected:
    using StatusIcon::StatusIcon;

    // build, then binds the multi-state child (required, its listeners
    // cleared) and hides the icon's picture.
    void build_with_state(Properties& properties, WStringView section, const WString& label,
                          const WString& state_id);
    // The state to show, read from the device.
    virtual int state() = 0;

    MultiNode* state_node_{nullptr};
};

}  // namespace panemo
