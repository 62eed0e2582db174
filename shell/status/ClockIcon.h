#pragma once

#include <cstdint>

#include "shell/PanemoNamespace.h"
#include "shell/status/StatusIcon.h"

namespace panemo {

struct ShellItem;

// "clock": the time of day, and a badge while an alarm is set; a click
// opens the clock applet.
class ClockIcon : public StatusIcon {
public:
    ClockIcon(Properties& properties, const ShellItem& item);

    void refresh() override;

protected:
    void click() override;

private:
    Text* time_{nullptr};
    // The minute and the regional formats' generation the time was shown
    // for.
    int64_t shown_minute_{-1};
    unsigned shown_formats_{0};
};

}  // namespace panemo
