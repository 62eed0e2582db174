#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/StatusIcon.h"

namespace skin {
class Progress;
}

namespace panemo {

struct ShellItem;

// "operator": the registered operator's name and the signal strength as a
// bar; without an operator, the no-service text and an empty bar. A click
// opens the phone applet.
class OperatorIcon : public StatusIcon {
public:
    OperatorIcon(Properties& properties, const ShellItem& item);

    void refresh() override;

protected:
    void click() override;

private:
    Progress* strength_progress_{nullptr};
    Text* name_{nullptr};
    WString no_service_text_;
    WString operator_name_;
};

}  // namespace panemo
