#pragma once

#include <memory>

#include "framework/foundation/app/ApplicationListener.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/foundation/scheduler/Timer.h"
#include "framework/foundation/scheduler/TimerListener.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/tree/Element.h"
#include "sms/PellowNamespace.h"
#include "sms/store/ProgressListener.h"

namespace foundation {
class Application;
}
namespace skin {
class Progress;
class Properties;
}  // namespace skin

namespace pellow {

class ChatStore;
class FormAlert;
class FormMain;
class Message;

// Pellow's controller. A start by the user shows the splash, then builds
// the conversation store and the list behind it; a start by the unread
// notification ("message") builds only the store and alerts over whatever
// is on the screen. Either way the SMS folders are polled once a second and
// each new unread message goes to the alert. "open:" and a number opens
// that conversation once the list exists.
class AppController : public ApplicationListener,
                      public ButtonListener,
                      public TimerListener,
                      public ProgressListener {
public:
    static constexpr const WChar* kProgramName = u"Pellow";
    static constexpr const WChar* kSplashSkin = u"%app_path%/skins/bin/splash.skin";
    static constexpr const WChar* kMessageCommand = u"message";
    static constexpr const WChar* kOpenCommand = u"open:";

    // How Pellow uses the framework: frame timer 1 ticking on every timer,
    // no emergency dialling, lists that take inserted rows, rich text that
    // keeps its fragments, and no "%favorites%" or "%appdata%".
    static ProgramProfile profile();

    // Pellow cannot work without its messages: when their database does not
    // open (damaged or unreadable, or the disk is full) this says so, naming
    // the file, and is false; the program then ends without touching the
    // file.
    static bool can_start(Application& app);

    // Shows the splash, or for "message" starts the background poll; the
    // skin lookups of the splash may throw (kelmon::NodeNotFoundInSkin,
    // kelmon::NodeNotFound).
    AppController(Application& app, Properties& properties, WString command_line);
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    void show_splash();
    void start_from_notification();
    // Opens the conversation an "open:" command names, over the list alone;
    // then brings the window to the front.
    void view_action();
    // Pops the alert up for the message unless Pellow shows another screen
    // in front.
    void show_alert(std::unique_ptr<Message> message);
    void on_alert_button(Button* button);

    void on_timer(Timer* timer) override;
    void on_progress(double fraction) override;
    void on_other_instance_started(const WString& command_line) override;
    void on_resolution_changed() override;
    void on_deactivate() override;
    // The alert's buttons.
    void on_click(Button* button, const ClickEvent& event) override;

    ChatStore* store() const { return store_.get(); }
    FormMain* form_main() const { return form_main_.get(); }
    FormAlert* alert() const { return alert_.get(); }
    Element* splash() const { return splash_.get(); }
    Progress* splash_progress() const { return splash_progress_; }
    const WString& command_line() const { return command_line_; }
    const Timer& start_timer() const { return start_timer_; }
    const Timer& update_timer() const { return update_timer_; }

private:
    void load_program();
    void poll();
    void make_store();
    // Pellow's window is up, active and the device's window in front.
    bool in_front() const;

    Application& app_;
    Properties& properties_;
    // Declared first so that it goes last: its destructor keeps or removes
    // the unread notification.
    std::unique_ptr<ChatStore> store_;
    std::unique_ptr<Element> splash_;
    Progress* splash_progress_ = nullptr;
    std::unique_ptr<FormMain> form_main_;
    std::unique_ptr<FormAlert> alert_;
    WString command_line_;
    Timer start_timer_{this};
    Timer update_timer_{this};
};

}  // namespace pellow
