#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/StateIcon.h"

namespace panemo {

struct ShellItem;

// "wifi": Wi-Fi off (0) or on (1), labelled with the title of the applet
// entry it stands for, whose key is its page-file parameter; a click opens
// the Wi-Fi applet.
class WifiIcon : public StateIcon {
public:
    WifiIcon(Properties& properties, const ShellItem& item);

protected:
    int state() override;
    void click() override;
};

}  // namespace panemo
