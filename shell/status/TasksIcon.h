#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/CountIcon.h"
#include "shell/store/ShellItem.h"

namespace panemo {

// "tasks": the active tasks as its badge, labelled with its shortcut's
// title; a click starts the shortcut for the tasks view.
class TasksIcon : public CountIcon {
public:
    TasksIcon(Properties& properties, const ShellItem& item);

protected:
    int count() const override;
    // A shortcut that does not start shows the broken picture.
    void click() override;

private:
    ShellItem item_;
};

}  // namespace panemo
