#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/icons/Icon.h"
#include "shell/store/ShellItem.h"

namespace skin {
class Properties;
}

namespace panemo {

// The contacts program: Lumadex when it is installed, otherwise the
// program the item names.
class ContactsIcon : public Icon {
public:
    ContactsIcon(Properties& properties, const ShellItem& item);

    void on_click(Button* button, const ClickEvent& event) override;

private:
    ShellItem item_;
};

}  // namespace panemo
