#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/app/CapturedScreen.h"
#include "framework/foundation/app/ChangeNotifier.h"
#include "framework/foundation/app/Display.h"
#include "framework/foundation/app/FrameRecorder.h"
#include "framework/foundation/app/HostInput.h"
#include "framework/foundation/app/NativeEditHost.h"
#include "framework/foundation/app/PlatformApplication.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/app/ScriptDriver.h"
#include "framework/foundation/app/Suspension.h"
#include "framework/foundation/app/WindowProcedure.h"
#include "framework/foundation/app/WindowedFrame.h"
#include "framework/foundation/input/NativeEdit.h"
#include "framework/foundation/input/NativeEditClient.h"
#include "framework/platform/display/HostEvents.h"
#include "framework/platform/display/ScreenWindow.h"
#include "framework/platform/ipc/ForegroundWatcher.h"
#include "framework/platform/ipc/PresentedFrame.h"
#include "framework/platform/ipc/SignalWatcher.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/ipc/WindowServer.h"

namespace foundation {

// The window-level half of the application: the main window (its procedure is
// a WindowProcedure), the run loop, the host's input turned into window
// messages, and frames: full screen from a back buffer presented
// continuously, windowed (a WindowedFrame) from a 40 ms timer. Text entry's
// edit window (a NativeEditHost) keeps the program windowed while it is open;
// an input script (a ScriptDriver) plays when the loop is idle.
class GameBase : public PlatformApplication {
public:
    explicit GameBase(WStringView program_name);
    ~GameBase() override;

    intptr_t window_proc(platform::WindowHandle window, uint32_t message, uintptr_t wparam,
                         intptr_t lparam);
    int run_loop();
    // Runs the loop until the clock reaches until or the quit request comes,
    // which stays queued; false when it came. Frames are drawn at most every
    // kFrameRestMs and only while the window is shown and the application
    // wants them; in between, the loop sleeps until a message, a timer or
    // the next frame is due (the tick the application asked for, when
    // nothing else moves).
    bool run_until(uint64_t until);
    // Dispatches every message that is ready; false when the quit request
    // came (it stays queued).
    bool dispatch_ready();
    void pump();
    void frame(bool forced);

    platform::WindowHandle main_window() const { return main_window_; }
    // The frame on the screen now: the back buffer or the windowed frame.
    const platform::Surface* current_frame() const;
    // Why the program cannot start (no display, a bad input script); empty
    // when it can.
    const std::string& startup_error() const { return startup_error_; }
    platform::ScreenWindow* screen() { return screen_.get(); }
    // Where the host window's events go (an input script plays into it too).
    platform::HostEventSink& host_input() { return host_input_; }
    uint32_t frame_timer_id() const { return frame_timer_id_; }
    // The timer that tries again what a full disk refused: the window's entry
    // in the device's window table and the frame it shares. It runs only
    // while something was refused, so it costs nothing otherwise.
    static constexpr uintptr_t kTryAgainTimerId = 3;
    static constexpr uint32_t kTryAgainMs = 3000;

    // Modes.
    ScreenInfo usable_rect() const;
    void update_window_layout();
    void set_fullscreen(int orientation);
    void set_windowed(bool keep_task_bar);
    bool is_windowed() const { return windowed_; }
    bool has_display() const { return display_ != nullptr; }
    void set_menu_bar_visible(bool visible) { windowed_frame_.set_menu_bar_visible(visible); }
    void set_gx_input(bool keep) { keep_gx_input_ = keep; }
    void resolution_changed();
    // The picture of the screen (the window in front's frame, or the
    // program's own) behind the popups: the first frame fades from it, and
    // a popup lies over it. Taken from another program's window, it follows
    // that window when the screen turns.
    void capture_screen();
    int menu_bar_height() const { return windowed_frame_.menu_bar_height(); }

    // Whether the loop makes frames: full screen, active, not resting while
    // another program starts, and not covered. What changes while it makes
    // none the user sees only when it does again.
    bool shows_frames() const;
    bool inactive() const { return inactive_; }
    bool suspended() const { return suspension_.resting(); }
    // Another program's window is in front of the main window (the device's
    // record of the window in front names it). Input and activation, which
    // reach only a window the user sees, clear it. When the window above
    // leaves the screen and the record names the main window again, the
    // window is activated, as the phone's system activates the window now
    // in front.
    bool covered() const { return covered_; }
    // The program rests while what it starts now has the screen (see
    // Suspension): until input or activation, or until every start made
    // since has ended without bringing another window to the front.
    void suspend();
    // Shows the window again when it was minimised and puts it in front.
    void bring_to_front();
    // Takes the window off the screen: the window below it is in front, and
    // this one rests until it is brought to the front again.
    void minimize();
    // A message with a plain OK over the main window; returns when it was
    // dismissed.
    void show_message_box(WStringView text, WStringView caption);

    // Text entry: a native edit window over the node, windowed geometry and
    // the input panel while it is open.
    void show_native_edit(NativeEditClient* node, bool create);
    NativeEdit* native_edit() const { return edit_host_.edit(); }
    NativeEditClient* edit_node() const { return edit_host_.node(); }
    // The native edit window's text with every carriage return removed.
    WString read_native_edit_text() const { return edit_host_.text(); }

    // The input panel of the device: raised or lowered by text entry.
    bool input_panel_shown() const { return windowed_frame_.input_panel_shown(); }
    void set_input_panel(bool shown);
    int input_panel_height() const { return windowed_frame_.input_panel_height(); }

    // The contacts and the calendar store whose change messages come to the
    // main window (not owned; null: none): each is subscribed with the main
    // window when set and then offered every message the window handled.
    void set_contact_notifier(ChangeNotifier* notifier);
    void set_calendar_notifier(ChangeNotifier* notifier);

private:
    friend class WindowProcedure;

    // Drawn by the paint message, as the host's loss of a window's pixels is
    // made good on the phone.
    void on_expose();
    void turned_while_resting();
    bool open_screen();
    bool register_with_device();
    void registered_late();
    bool come_forward(const std::function<void()>& show);
    bool idle();
    // Frames still owed while the program begins to rest are drawn until
    // the application is at rest.
    void frame_drawn_while_resting();
    // What a message changed is drawn once the frame's rest is over.
    void frame_due() { next_frame_ = std::min(next_frame_, rest_end_); }
    // After a frame: the next one after the rest while the application has
    // work for it, at the tick it asked for, or none until a message comes.
    void plan_next_frame();
    void front_changed();
    // After a turn: the window the record names in front is on top.
    void keep_in_front();
    // The record of the window in front names the main window again.
    void activate_in_front();
    // The host raises the window and gives it the focus, where no window
    // manager does.
    void take_focus();
    // A start ended: the rest for it is over when nothing it started still
    // runs and no other window came to the front.
    void start_ended();
    // A window shared a frame of a new size: the picture behind a popup may
    // be its turned frame now.
    void retake_screen();
    // The screen turned: the picture behind a popup on top turns too.
    void popup_background_turned();
    // Input and activation reach only a window the user sees: it rests no
    // longer and is not covered.
    void reached_by_user() {
        suspension_.end();
        covered_ = false;
    }
    // The messages that are ready, up to the next frame tick.
    void pump_messages_once();
    void paint_windowed();
    // Draws the current frame into the display and shows it, at once.
    void redraw_display();
    void present_display();
    void share_frame(const platform::Surface& frame);
    // What a full disk refused (the window's entry in the table, its frame)
    // is tried again now and then, until the disk takes it.
    void try_again();
    // The frame this window presented last; null before the first.
    const platform::Surface* last_shown_frame() const;
    void open_text_entry(bool create);
    void close_text_entry();
    double frame_seconds(uint64_t now);
    // The time of a pointer event: scaled while frames are recorded, so that
    // a recording plays back at the recorded pace.
    int event_time() const;
    void create_display();
    void destroy_display();

    std::string startup_error_;
    std::unique_ptr<ScriptDriver> script_;
    std::unique_ptr<FrameRecorder> recorder_;
    NativeEditHost edit_host_;
    std::unique_ptr<platform::ScreenWindow> screen_;
    platform::WindowHandle main_window_{platform::WindowHandle::none};
    // Host events become window messages of the main window.
    HostInput host_input_{queue(), main_window_, edit_host_,
                          [this] {
                              const ScreenInfo area = usable_rect();
                              return Point{area.x, area.y};
                          },
                          [this] { on_expose(); }};
    std::unique_ptr<platform::WindowServer> server_;
    std::unique_ptr<platform::WindowRegistration> registration_;
    // A signal that asks the process to end closes the main window instead,
    // as the user's close would.
    std::unique_ptr<platform::SignalWatcher> end_signals_;
    // What the window presents, for other programs that capture the screen.
    std::unique_ptr<platform::PresentedFrame> shared_frame_;
    // Hears another window come forward or go away.
    std::unique_ptr<platform::ForegroundWatcher> front_watcher_;
    uint32_t frame_timer_id_{2};
    WindowProcedure procedure_{*this};

    bool inactive_{false};
    // Taken off the screen by minimize, until it is brought to the front.
    bool minimised_{false};
    Suspension suspension_;
    bool covered_{false};
    // The device's record last named the main window in front. Input clears
    // covered_ (a pointer crossing the window as the host moves windows
    // does too), so it is this that tells the window back in front.
    bool named_in_front_{false};
    CapturedScreen captured_screen_;
    // The picture behind a popup waits for another window's turned frame:
    // the watcher's word on frames shared is passed on only then.
    std::atomic<bool> awaiting_frame_{false};
    uint64_t last_frame_tick_{0};
    // The end of the rest after the last frame, and when the next frame is
    // due (never while nothing wants one).
    uint64_t rest_end_{0};
    uint64_t next_frame_{0};
    // How long after the last frame the application asked for its next
    // tick; 0 when it asked for none or for the next frame. That tick may
    // advance time by as much (and the usual stall allowance beyond).
    uint64_t tick_asked_ms_{0};
    // Inside a pump that a handler runs while it works.
    int pump_depth_{0};
    // The host lost the window's pixels; the next paint message draws them.
    bool exposed_{false};

    std::unique_ptr<Display> display_;
    bool windowed_{true};
    bool keep_gx_input_{true};
    Display::Params display_params_;
    WindowedFrame windowed_frame_;
    ChangeNotifier* contact_notifier_{nullptr};
    ChangeNotifier* calendar_notifier_{nullptr};
};

}  // namespace foundation
