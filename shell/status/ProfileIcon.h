#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/StateIcon.h"

namespace panemo {

struct ShellItem;

// "profile": the sound profile (ring, vibrate, silent); a click asks the
// home screen for its profile menu.
class ProfileIcon : public StateIcon {
public:
    ProfileIcon(Properties& properties, const ShellItem& item);

protected:
    int state() override;
    void click() override;
};

}  // namespace panemo
