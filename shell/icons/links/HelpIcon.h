#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/icons/Icon.h"

namespace skin {
class Properties;
}

namespace panemo {

struct ShellItem;

// "peghelp": opens the shell's help page in the user's language.
class HelpIcon : public Icon {
public:
    HelpIcon(Properties& properties, const ShellItem& item);

    void on_click(Button* button, const ClickEvent& event) override;

private:
    // The texts the icon was built with: the help page's name is one.
    Properties& properties_;
};

}  // namespace panemo
