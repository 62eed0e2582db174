#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/StatusIcon.h"

namespace skin {
class Node;
class Progress;
}  // namespace skin

namespace panemo {

struct ShellItem;

// "battery": the level as a bar, with the critical bar and sign when the
// battery is critical and the charging sign while it charges; a click
// opens the power applet.
class BatteryIcon : public StatusIcon {
public:
    // Shows the level from the first status tick on.
    BatteryIcon(Properties& properties, const ShellItem& item);

    void refresh() override;

protected:
    void click() override;

private:
    Progress* power_progress_{nullptr};
    Node* critical_{nullptr};
    Progress* power_progress_critical_{nullptr};
    Node* charging_{nullptr};
};

}  // namespace panemo
