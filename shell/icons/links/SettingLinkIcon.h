#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/icons/links/HandleIcon.h"
#include "shell/store/ShellItem.h"

namespace panemo {

// A link to a settings page: a control-panel applet ("setting", or an
// applet kind such as "cplmain.cpl,17" with its own picture in the skin),
// stored under its applet key. Shows the applet's icon and name and opens
// it through the control panel when tapped.
class SettingLinkIcon : public HandleIcon {
public:
    SettingLinkIcon(Properties& properties, const ShellItem& item);

    void draw_content(const Canvas& canvas, Point origin) override;
    void on_click(Button* button, const ClickEvent& event) override;

private:
    void find_handle() override;
};

}  // namespace panemo
