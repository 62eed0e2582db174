#pragma once

#include "framework/skin/SkinNamespace.h"

namespace skin {

class Form;
class Properties;

// The steps every screen takes around its own: it builds itself from the skin,
// lets the program's waiting messages run while it starts, and leaves the
// application's form stack when it goes.
//
// A screen holds one as its last member. Destroyed first of the members, it
// takes the screen off the stack right after the screen's own destructor,
// while the rest of the screen is still whole: the screen's listener parts
// can still be called, and a menu the screen owns leaves the stack after it.
class ScreenLifecycle {
public:
    // Where the timing line of a timed load is written: right after the load,
    // or once the waiting messages have run too.
    enum class TimedUntil { Load, Pump };

    explicit ScreenLifecycle(Form& screen) : screen_(screen) {}
    // Takes the screen off the stack, without a transition.
    ~ScreenLifecycle();
    ScreenLifecycle(const ScreenLifecycle&) = delete;
    ScreenLifecycle& operator=(const ScreenLifecycle&) = delete;

    // Builds the screen through its own reload_skin.
    void load(Properties& properties);
    // Loads, then lets the waiting messages run: the screens built while the
    // program starts keep its queue answered.
    void load_and_pump(Properties& properties);
    // As load_and_pump, and logs "load <name> <seconds>" with the time taken
    // until `until`.
    void load_timed(Properties& properties, const char* name, TimedUntil until = TimedUntil::Load);

    // Lets the application's waiting messages run, when there is one.
    static void pump();

private:
    Form& screen_;
};

}  // namespace skin
