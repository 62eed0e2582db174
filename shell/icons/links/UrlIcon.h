#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/icons/Icon.h"

namespace skin {
class Properties;
}

namespace panemo {

struct ShellItem;

// A web favourite: the item's path holds its name, "|||||" and its address.
// Shows the name; opens the address in the browser when tapped.
class UrlIcon : public Icon {
public:
    UrlIcon(Properties& properties, const ShellItem& item);

    void on_click(Button* button, const ClickEvent& event) override;

    const WString& name() const { return name_; }
    const WString& address() const { return address_; }

private:
    WString name_;
    WString address_;
};

}  // namespace panemo
