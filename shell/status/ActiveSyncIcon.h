#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/StateIcon.h"
#include "shell/store/ShellItem.h"

namespace panemo {

// "activesync": whether the phone sits in its cradle; a click starts the
// item's shortcut for the connection's log.
class ActiveSyncIcon : public StateIcon {
public:
    ActiveSyncIcon(Properties& properties, const ShellItem& item);

protected:
    int state() override;
    // A shortcut that does not start shows the broken picture.
    void click() override;

private:
    ShellItem item_;
};

}  // namespace panemo
