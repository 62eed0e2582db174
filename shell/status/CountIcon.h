#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/StatusIcon.h"

namespace panemo {

// A status icon whose state is one count, shown as its badge: missed
// calls, unread messages, active tasks.
class CountIcon : public StatusIcon {
public:
    void refresh() override;

protected:
    using StatusIcon::StatusIcon;

    virtual int count() const = 0;
};

}  // namespace panemo
