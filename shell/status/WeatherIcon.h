#pragma once

#include "framework/foundation/time/DateTime.h"
#include "shell/PanemoNamespace.h"
#include "shell/status/StatusIcon.h"
#include "shell/store/ShellItem.h"

namespace skin {
class MultiNode;
}

namespace panemo {

// "weather": the current condition of the weather program, as a picture
// or as the temperature text the program prepared. While the program is
// installed the icon starts its background update at most every 30
// minutes; a click opens the program.
class WeatherIcon : public StatusIcon {
public:
    // The condition codes the pictures show; any other code shows the
    // picture of an unknown condition.
    static constexpr int kConditionCount = 48;
    static constexpr int kUnknownState = 48;

    WeatherIcon(Properties& properties, const ShellItem& item);

    void refresh() override;

protected:
    void click() override;

private:
    void read_install_dir();
    // Starts the background update when it is due; a program that does not
    // start is taken as not installed.
    void start_update();

    ShellItem item_;
    Text* degree_{nullptr};
    MultiNode* state_{nullptr};
    WString install_dir_;
    DateTime last_start_;
    WString title_;
};

}  // namespace panemo
