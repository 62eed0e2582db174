/*
 * Carries out three steps for the screen it refers to: loading it, letting waiting messages run,
 * and taking it off the form stack.
 */
#include "framework/skin/screens/ScreenLifecycle.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/skin/tree/Form.h"

namespace skin {

ScreenLifecycle::~ScreenLifecycle() {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(&screen_, false);
    }
}

void ScreenLifecycle::load(Properties& properties) {
    screen_.reload_skin(properties);
}

void ScreenLifecycle::load_and_pump(Properties& properties) {
    load(properties);
    pump();
}

void ScreenLifecycle::load_timed(Properties& properties, const char* name, TimedUntil until) {
    const Stopwatch clock;
    load(properties);
    // With Pump the pump runs before the log, so the logged seconds include the waiting messages;
    // with Load they cover the reload alone.
    if (until == TimedUntil::Pump) {
        pump();
    }
    log_stream() << "load " << name << " " << clock.elapsed() << "\n";
    if (until == TimedUntil::Load) {
        pump();
    }
}

void ScreenLifecycle::pump() {
    if (Application* app = Application::instance()) {
        app->pump_messages();
    }
}

}  // namespace skin
