#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/status/StateIcon.h"

namespace panemo {

struct ShellItem;

// "sscreenrotation": the screen's orientation as one of three states; a
// click turns the screen to the next one (0, 90, then 270 degrees).
class ScreenIcon : public StateIcon {
public:
    ScreenIcon(Properties& properties, const ShellItem& item);

protected:
    // 270 degrees reads as state 0, 90 degrees as state 2, the upright
    // orientations as state 1.
    int state() override;
    void click() override;

private:
    int rotation_state_{0};
};

}  // namespace panemo
