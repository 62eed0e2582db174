#pragma once

#include "shell/icons/links/ActionIcon.h"

struct ShellItem;

// "task": opens the running-tasks screen from where it was tapped. It
// cannot be deleted.
class TaskIcon : public ActionIcon {
public:
    TaskIcon(Properties& properties, const ShellItem& item);

    void on_click(Button* button, const ClickEvent& event) override;
};
