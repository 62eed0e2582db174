#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"

namespace skin {

// An invisible form that makes every screen reload its skin from the frame
// loop. A menu command that has just loaded a new skin or language pushes
// it; on the next frame it calls send_reload_skin on the skin and removes
// itself, so no screen rebuilds its tree while the menu code that made the
// choice is still running inside one of them.
class SkinReloadForm : public Form {
public:
    explicit SkinReloadForm(Properties& properties);

    // Pushes the form on the form stack unless it waits there already.
    void start();
    // Whether it is on the form stack, waiting for its frame.
    bool waiting() const { return waiting_; }

    // The form has nothing of its own to load.
    void reload_skin(Properties& properties) override;
    // Reloads every skin listener, then leaves the form stack.
    void tick(double seconds) override;

private:
    bool waiting_{false};
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace skin
