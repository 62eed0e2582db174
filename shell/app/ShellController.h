#pragma once

#include <memory>
#include <vector>

#include "framework/foundation/app/ApplicationListener.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/foundation/scheduler/Timer.h"
#include "framework/foundation/scheduler/TimerListener.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/file/Properties.h"
#include "shell/PanemoNamespace.h"

namespace foundation {
class Application;
}

namespace panemo {

class FormMain;
class ItemStore;
class Splash;
struct ShellEvent;

// Panemo's controller. It shows the splash at once and, a tenth of a second
// later, loads the language, the skin, the item store and the home screen
// behind it, pumping window messages between the steps so the splash keeps
// moving. It stays resident: later starts arrive as command words and switch
// the home screen, the lock screen or the splash. It drives the status tick
// that every live icon re-reads on, and holds the window-mode operations the
// shell's screens share.
class ShellController : public ApplicationListener, public TimerListener {
public:
    static constexpr const WChar* kProgramName = u"Panemo";
    static constexpr const WChar* kProgramKey = u"HKEY_CURRENT_USER\\Software\\Ostrel\\Panemo";
    static constexpr const WChar* kDeviceStateKey = u"HKEY_LOCAL_MACHINE\\System\\State";
    static constexpr const WChar* kSplashSkin = u"%app_path%/skins/bin/splash.skin";
    // The command words: a start by a link, a start that locks, the device's
    // first start (with the gestures tour once), and the release of the
    // phone's own lock (understood only by a running shell).
    static constexpr const WChar* kRun = u"run";
    static constexpr const WChar* kLock = u"lock";
    static constexpr const WChar* kRunSplash = u"runsplash";
    static constexpr const WChar* kLockUp = u"lockup";
    static constexpr double kStatusPeriod = 10.0;
    static constexpr double kLoadDelay = 0.1;
    // The first status tick after activation comes almost at once.
    static constexpr double kActivationTick = 0.1;

    // How Panemo uses the framework: the plain behaviour, but a row of the
    // skin choice shows the language's text for the skin's name.
    static ProgramProfile profile();
    // Whether a first start with this command line may run: "run", "lock"
    // or "runsplash", exactly.
    static bool accepts(WStringView command_line);
    // The device's lock state is 1 or 2.
    static bool is_device_locked();
    // Back to full screen in the screen's orientation, unless the shell runs
    // windowed: the shell's screens call it before they open.
    static void reenter_fullscreen(Application& app);

    // Stores the command word, reads "FirstScreen" (a "runsplash" start shows
    // the tour once), shows the splash and becomes the application's
    // listener. The splash's skin lookups may throw
    // (kelmon::NodeNotFoundInSkin, kelmon::NodeNotFound).
    ShellController(Application& app, Properties& properties, WString command_line);
    ~ShellController() override;
    ShellController(const ShellController&) = delete;
    ShellController& operator=(const ShellController&) = delete;

    void show_splash();
    // Puts the home screen in front (or the tour, or the lock screen).
    void view(bool from_run);
    void lock();
    void set_window_mode(bool windowed);
    void refit_windowed();

    void on_timer(Timer* timer) override;
    void on_other_instance_started(const WString& command_line) override;
    void on_form_added(FormNode* form) override;
    void on_form_removed(FormNode* form) override;
    void on_resolution_changed() override;
    void on_help() override;
    void on_deactivate() override;
    void on_activate() override;

    ItemStore* store() const { return store_.get(); }
    FormMain* form_main() const { return form_main_.get(); }
    Splash* splash() const { return splash_.get(); }
    const WString& command_line() const { return command_line_; }
    bool lock_requested() const { return lock_requested_; }
    bool tour_requested() const { return show_tour_; }
    // The load step runs (between its pumps).
    bool loading() const { return loading_; }
    const Timer& status_timer() const { return status_timer_; }
    const Timer& load_timer() const { return load_timer_; }

private:
    void load();
    bool load_steps();
    // Ends the program after a message box over the main window.
    void fail(WStringView text);
    void apply_start(const WString& command_line);
    // Tells every listener of the item store, when it exists.
    void post(const ShellEvent& event);
    void bring_to_front_unless_locked();
    void log_load_time();
    // Tells once, over the main window, that the contacts and appointments
    // cannot be read, when their store does not open.
    void tell_unreadable_pim();

    Application& app_;
    Properties& properties_;
    // Declared first so that it goes last, after every screen that listens
    // to it.
    std::unique_ptr<ItemStore> store_;
    Properties splash_properties_;
    std::unique_ptr<FormMain> form_main_;
    std::unique_ptr<Splash> splash_;
    WString command_line_;
    // Starts handed over while the load step pumps messages, applied in
    // order once it ends: applied at once they would restart the load under
    // its own feet.
    std::vector<WString> pending_starts_;
    Stopwatch load_clock_;
    bool lock_requested_{false};
    bool show_tour_{false};
    bool loading_{false};
    bool form_main_on_stack_{false};
    bool told_unreadable_pim_{false};
    Timer status_timer_{this};
    Timer load_timer_{this};
};

}  // namespace panemo
