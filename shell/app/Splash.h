#pragma once

#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "shell/PanemoNamespace.h"

namespace foundation {
class Application;
}
namespace skin {
class Node;
}

namespace panemo {

// The form in front while the shell loads: the splash skin's section
// "Splash" with its waiting indicator "iphoneWait", which moves on its own.
// It goes onto the form stack as a popup, with its transition, when built.
class Splash : public Form {
public:
    static constexpr const WChar* kSection = u"Splash";
    static constexpr const WChar* kWaiting = u"iphoneWait";

    // Throws kelmon::NodeNotFoundInSkin without the section and
    // kelmon::NodeNotFound without the indicator.
    Splash(Application& app, Properties& properties);

    void reload_skin(Properties& properties) override;

    Node* waiting() const { return waiting_; }
    // Seconds since the splash was shown.
    double shown_for() const { return shown_.elapsed(); }

private:
    Application& app_;
    Node* waiting_{nullptr};
    Stopwatch shown_;
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace panemo
