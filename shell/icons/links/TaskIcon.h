#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/icons/links/ActionIcon.h"

namespace panemo {

struct ShellItem;

// "task": opens the running-tasks screen from where it was tapped. It
// cannot be deleted.
class TaskIcon : public ActionIcon {
public:
    TaskIcon(Properties& properties, const ShellItem& item);

    void on_click(Button* button, const ClickEvent& event) override;
};

}  // namespace panemo
