#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/icons/links/ActionIcon.h"

namespace panemo {

struct ShellItem;

// "plus": opens the home screen's add-icon menu from where it was tapped.
// It stays on its page: it cannot be deleted.
class PlusIcon : public ActionIcon {
public:
    PlusIcon(Properties& properties, const ShellItem& item);

    void on_click(Button* button, const ClickEvent& event) override;
};

}  // namespace panemo
