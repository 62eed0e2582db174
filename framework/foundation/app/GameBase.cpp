#include "framework/foundation/app/GameBase.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/foundation/program/SingleInstance.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/launcher/StartedPrograms.h"
#include "framework/platform/text/Unicode.h"
#include "framework/platform/window_messages/MessageNumbers.h"

namespace foundation {

using namespace platform;

namespace {

constexpr uint32_t kFrameMs = 40;
// The full-screen loop rests this long after each frame.
constexpr uint64_t kFrameRestMs = 10;
// A stall never makes a tick advance time by more than this beyond the rest
// the application asked for.
constexpr double kMostStallSeconds = 0.1;
// The longest rest a tick may be asked for: a day.
constexpr double kLongestRestSeconds = 86400.0;

GameBase* g_game_base = nullptr;

Application* app() {
    return Application::instance();
}

}  // namespace

GameBase::GameBase(WStringView program_name) : PlatformApplication(program_name) {
    frame_timer_id_ = program_profile().frame_timer_id;
    last_frame_tick_ = platform::clock().now();
    if (!open_screen()) {
        return;
    }
    script_ = ScriptDriver::load(*this, host_input_, startup_error_);
    recorder_ = FrameRecorder::start_if_triggered();
    g_game_base = this;
    log_stream() << static_cast<int>(tick_count()) << " GameBase 0\n";
    windowed_frame_.open(get_screen_info());
    log_stream() << static_cast<int>(tick_count()) << " GameBase 1\n";
    main_window_ = queue().create_window(
        window_class_name(), name(), [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
            return g_game_base ? window_proc(w, m, wp, lp) : default_window_proc(w, m, wp, lp);
        });
    log_stream() << static_cast<int>(tick_count()) << " GameBase 2\n";
    // Before the window can be found: from then on an end signal closes it.
    end_signals_ = SignalWatcher::start([this](int) { queue().post(main_window_, WM_CLOSE); });
    if (!register_with_device()) {
        log_stream() << "GameBase: the window cannot join the window table (a full disk?); "
                        "tried again every "
                     << static_cast<int>(kTryAgainMs) << " ms\n";
        queue().set_timer(main_window_, kTryAgainTimerId, kTryAgainMs);
    }
    // Shown already, the window is raised once more under the record's lock
    // in case another program raised its own since.
    come_forward([this] { take_focus(); });
    front_watcher_ =
        ForegroundWatcher::start([this] { queue().post(main_window_, WM_FRONT_CHANGED); },
                                 [this] {
                                     if (awaiting_frame_) {
                                         queue().post(main_window_, WM_FRAME_SHARED);
                                     }
                                 });
    on_start_ended([this] { queue().post(main_window_, WM_START_ENDED); });
    // Also when the window could not join the table: a second start waiting
    // for it would wait out the lock at every start while the disk is full.
    SingleInstance::release_instance_mutex();
    queue().set_timer(main_window_, frame_timer_id_, kFrameMs);
    queue().set_idle_handler([this] { return idle(); });
    queue().set_event_waiter({[this](uint32_t ms) {
                                  screen_->pump_events(
                                      host_input_,
                                      ms == MessageQueue::kWaitForever
                                          ? -1
                                          : static_cast<int>(std::min<uint32_t>(ms, INT32_MAX)));
                              },
                              [this] { screen_->wake(); }});
}

GameBase::~GameBase() {
    end_signals_.reset();
    front_watcher_.reset();
    on_start_ended({});
    queue().set_event_waiter({});
    queue().set_idle_handler({});
    if (main_window_ != WindowHandle::none) {
        queue().kill_timer(main_window_, frame_timer_id_);
        queue().kill_timer(main_window_, kTryAgainTimerId);
    }
    g_game_base = nullptr;
    shared_frame_.reset();
    registration_.reset();
    server_.reset();
    if (main_window_ != WindowHandle::none) {
        queue().destroy_window(main_window_);
    }
    recorder_.reset();
    display_.reset();
    screen_.reset();
}

bool GameBase::open_screen() {
    const ScreenInfo info = get_screen_info();
    const DisplayBackend* backend = chosen_display_backend(startup_error_);
    if (backend) {
        screen_ = backend->create({info.width, info.height, utf16_to_utf8(name())}, startup_error_);
    }
    if (!screen_) {
        log_stream() << "GameBase: no display: " << startup_error_.c_str() << "\n";
        return false;
    }
    return true;
}

// Nothing is queued: read the host's events without waiting, and play the
// next line of the input script.
bool GameBase::idle() {
    const uint64_t events_before = host_input_.events();
    screen_->pump_events(host_input_, 0);
    // The script's next line waits for the run loop: played from a pump
    // inside a handler, it would come before the work that the line before
    // started (a list being filled, a screen being opened) is done.
    if (script_ && !script_->playing() && pump_depth_ == 0) {
        if (!script_->step()) {
            script_.reset();
        }
        return true;
    }
    return host_input_.events() != events_before;
}

const Surface* GameBase::current_frame() const {
    return display_ ? &display_->back_buffer() : windowed_frame_.picture();
}

intptr_t GameBase::window_proc(WindowHandle window, uint32_t message, uintptr_t wparam,
                               intptr_t lparam) {
    // Posted or sent from another thread: what it changes is drawn once the
    // frame's rest is over.
    frame_due();
    const intptr_t result = procedure_.handle(window, message, wparam, lparam);
    for (ChangeNotifier* notifier : {contact_notifier_, calendar_notifier_}) {
        if (notifier) {
            notifier->on_window_message(message, wparam, lparam);
        }
    }
    return result;
}

void GameBase::set_contact_notifier(ChangeNotifier* notifier) {
    contact_notifier_ = notifier;
    if (notifier) {
        notifier->logon_and_subscribe(main_window_);
    }
}

void GameBase::set_calendar_notifier(ChangeNotifier* notifier) {
    calendar_notifier_ = notifier;
    if (notifier) {
        notifier->logon_and_subscribe(main_window_);
    }
}

int GameBase::event_time() const {
    const int now = static_cast<int>(tick_count());
    return recorder_ ? FrameRecorder::scale_time(now) : now;
}

double GameBase::frame_seconds(uint64_t now) {
    const double dt = static_cast<double>(now - last_frame_tick_) * 0.001;
    const double most = kMostStallSeconds + static_cast<double>(tick_asked_ms_) * 0.001;
    last_frame_tick_ = now;
    tick_asked_ms_ = 0;
    return std::clamp(dt, 0.001, most);
}

int GameBase::run_loop() {
    while (run_until(MessageQueue::kNoDeadline)) {
    }
    Message quit;
    queue().get(quit);
    return static_cast<int>(quit.wparam);
}

bool GameBase::dispatch_ready() {
    Message message;
    while (queue().peek(message, PeekMode::keep)) {
        if (message.message == WM_QUIT) {
            return false;
        }
        queue().peek(message, PeekMode::remove);
        queue().dispatch(message);
        // What the message changed is drawn once the frame's rest is over.
        frame_due();
    }
    return true;
}

bool GameBase::shows_frames() const {
    return !inactive_ && suspension_.draws() && !covered_ && display_;
}

bool GameBase::run_until(uint64_t until) {
    Clock& time = platform::clock();
    for (;;) {
        if (!dispatch_ready()) {
            return false;
        }
        if (time.now() >= until) {
            return true;
        }
        const bool showing = shows_frames();
        if (showing && time.now() >= next_frame_) {
            frame(false);
            plan_next_frame();
            frame_drawn_while_resting();
        }
        if (queue().wait_until(showing ? std::min(until, next_frame_) : until)) {
            // A message sent from another thread was handled while waiting.
            frame_due();
        }
    }
}

void GameBase::plan_next_frame() {
    rest_end_ = platform::clock().now() + kFrameRestMs;
    const Application* application = app();
    if (application && application->wants_frames()) {
        next_frame_ = rest_end_;
    } else if (tick_asked_ms_ > 0) {
        next_frame_ = std::max(rest_end_, last_frame_tick_ + tick_asked_ms_);
    } else {
        next_frame_ = MessageQueue::kNoDeadline;
    }
}

void GameBase::pump() {
    ++pump_depth_;
    pump_messages_once();
    --pump_depth_;
    frame(true);
}

void GameBase::pump_messages_once() {
    Message message;
    while (queue().peek(message, PeekMode::keep)) {
        if (message.message == WM_QUIT) {
            // Left queued: the run loop must still see the quit request.
            return;
        }
        queue().peek(message, PeekMode::remove);
        queue().dispatch(message);
        if (message.message == WM_TIMER && message.window == main_window_ &&
            message.wparam == frame_timer_id_ && !program_profile().ticks_on_every_timer) {
            break;
        }
    }
}

void GameBase::frame(bool forced) {
    const uint64_t now = platform::clock().now();
    if (forced && now == last_frame_tick_) {
        return;
    }
    double dt = frame_seconds(now);
    Application* application = app();
    if (!application) {
        return;
    }
    if (recorder_ && display_ && display_->begin_frame()) {
        // The back buffer still holds the previous frame: that is recorded.
        recorder_->record(Canvas(&display_->back_buffer()), display_->back_buffer());
        dt = FrameRecorder::frame_dt();
    }
    application->tick(dt);
    if (application->needs_redraw(true) && display_ && display_->begin_frame()) {
        Canvas canvas(&display_->back_buffer());
        application->paint(canvas);
        if (recorder_) {
            application->set_redraw();
        }
        present_display();
    }
    // Whole milliseconds, rounded up past the time asked for, so that the
    // tick at that time finds it reached.
    if (const std::optional<double> asked = application->requested_tick(); asked && *asked > 0) {
        tick_asked_ms_ = static_cast<uint64_t>(std::min(*asked, kLongestRestSeconds) * 1000.0) + 1;
    }
}

// The loop draws only while something moves and not at all while the
// program rests, so a window that was uncovered or shown again is drawn
// here, whatever its state.
void GameBase::redraw_display() {
    Application* application = app();
    if (!display_ || !application || !display_->begin_frame()) {
        return;
    }
    application->set_redraw();
    Canvas canvas(&display_->back_buffer());
    application->paint(canvas);
    present_display();
}

void GameBase::present_display() {
    display_->present();
    share_frame(display_->back_buffer());
}

// What the window shows is what other programs see of it when it is in
// front. A refusal starts the timer that tries again; refusals while it runs
// leave it be.
void GameBase::share_frame(const Surface& frame) {
    if (!shared_frame_) {
        return;
    }
    const bool refused_before = shared_frame_->refused();
    if (!shared_frame_->publish(frame) && !refused_before) {
        queue().set_timer(main_window_, kTryAgainTimerId, kTryAgainMs);
    }
}

// Not at every frame: a phone that stays full would write in vain at each,
// and a window at rest draws none. The timer ends once the window is in the
// table and its frame shared.
void GameBase::try_again() {
    const Surface* frame = current_frame();
    if (!registration_) {
        if (register_with_device()) {
            registered_late();
        }
    } else if (shared_frame_->refused() && frame) {
        shared_frame_->publish_again(*frame);
    }
    if (registration_ && !shared_frame_->refused()) {
        queue().kill_timer(main_window_, kTryAgainTimerId);
    }
}

ScreenInfo GameBase::usable_rect() const {
    if (!windowed_ && display_ && !edit_host_.node()) {
        ScreenInfo info = windowed_frame_.screen();
        info.width = info.usable_width = display_params_.width;
        info.height = info.usable_height = display_params_.height;
        info.orientation = display_params_.orientation;
        return info;
    }
    return windowed_frame_.usable_area();
}

void GameBase::update_window_layout() {
    if (main_window_ == WindowHandle::none) {
        return;
    }
    if (windowed_ && !windowed_frame_.menu_bar_visible()) {
        // Hiding the menu bar remembers the input panel and lowers it.
        windowed_frame_.remember_input_panel();
        set_input_panel(false);
    }
    if (app()) {
        app()->set_redraw();
    }
    queue().invalidate(main_window_);
}

void GameBase::set_input_panel(bool shown) {
    if (windowed_frame_.set_input_panel(shown) && app()) {
        app()->set_redraw();
    }
}

void GameBase::create_display() {
    if (!screen_) {
        return;  // nothing to show on: the program reports it and ends
    }
    display_ = Display::create(*screen_, display_params_);
    if (!display_) {
        // Rather than a blank screen: keep painting windowed from the timer.
        log_stream() << "GameBase: the full-screen display could not be created; "
                        "painting windowed\n";
        queue().set_timer(main_window_, frame_timer_id_, kFrameMs);
        queue().invalidate(main_window_);
    }
}

void GameBase::destroy_display() {
    display_.reset();
}

void GameBase::set_fullscreen(int orientation) {
    if (display_params_.orientation == orientation && !windowed_) {
        return;
    }
    display_params_.orientation = orientation;
    windowed_ = false;
    destroy_display();
    if (edit_host_.node()) {
        // Text entry keeps the window; the display returns when it ends.
        return;
    }
    if (app()) {
        app()->set_redraw();
    }
    create_display();
    if (!display_) {
        return;
    }
    if (app() && app()->form_count() == 0) {
        capture_screen();
    }
    queue().kill_timer(main_window_, frame_timer_id_);
    update_window_layout();
}

void GameBase::set_windowed(bool keep_task_bar) {
    windowed_ = true;
    windowed_frame_.set_task_bar_shown(keep_task_bar);
    if (edit_host_.node()) {
        return;
    }
    if (app()) {
        app()->set_redraw();
    }
    destroy_display();
    queue().set_timer(main_window_, frame_timer_id_, kFrameMs);
    update_window_layout();
}

void GameBase::resolution_changed() {
    const ScreenInfo screen = get_screen_info();
    if (windowed_frame_.change_screen(screen)) {
        // The host window turns before the program hears of it, so that a
        // display the program makes anew is of the new size; one it keeps
        // is fitted after.
        if (screen_) {
            screen_->resize(screen.width, screen.height);
        }
        log_stream() << "Application::ResolutionChanged 2\n";
        if (ApplicationListener* owner = Application::current_listener()) {
            owner->on_resolution_changed();
        }
        if (display_) {
            display_->fit_window(display_params_);
        }
        keep_in_front();
        turned_while_resting();
        popup_background_turned();
    }
    update_window_layout();
}

void GameBase::show_message_box(WStringView text, WStringView caption) {
    const std::string caption_text = utf16_to_utf8(caption);
    const std::string message = utf16_to_utf8(text);
    log_stream() << "MessageBox " << caption_text.c_str() << ": " << message.c_str() << "\n";
    if (screen_) {
        screen_->show_message(caption_text, message);
    } else {
        print_message(caption_text, message);
    }
}

// Windowed mode: the usable part is painted from the timer, then shown with
// the task bar and menu bar strips around it.
void GameBase::paint_windowed() {
    if (!screen_) {
        return;
    }
    Surface* usable = windowed_frame_.usable_surface(usable_rect());
    if (!usable || !app()) {
        return;
    }
    Canvas canvas(usable);
    app()->paint(canvas);
    edit_host_.draw(canvas);
    windowed_frame_.present(*screen_, *usable, usable_rect());
    share_frame(*windowed_frame_.picture());
    frame_drawn_while_resting();
}

void GameBase::on_expose() {
    exposed_ = true;
    queue().invalidate(main_window_);
}

void GameBase::show_native_edit(NativeEditClient* node, bool create) {
    NativeEditClient* previous = edit_host_.set_node(node);
    if (!previous && node) {
        open_text_entry(create);
    } else if (previous && !node) {
        close_text_entry();
        return;
    }
    if (node) {
        if (app()) {
            app()->set_redraw();
        }
        edit_host_.update(previous);
    }
}

// Text entry paints windowed from the timer, with the input panel the user
// last left raised.
void GameBase::open_text_entry(bool create) {
    destroy_display();
    queue().set_timer(main_window_, frame_timer_id_, kFrameMs);
    update_window_layout();
    if (windowed_frame_.input_panel_preferred()) {
        set_input_panel(true);
    }
    if (create) {
        edit_host_.create(queue(), main_window_, windowed_frame_.screen().dpi_scale);
    }
}

// The display returns unless the program is windowed; the input panel is
// remembered and lowered.
void GameBase::close_text_entry() {
    edit_host_.destroy();
    if (!windowed_) {
        create_display();
        if (display_) {
            queue().kill_timer(main_window_, frame_timer_id_);
        }
    }
    update_window_layout();
    windowed_frame_.remember_input_panel();
    set_input_panel(false);
    // The display comes back with an empty back buffer: draw it anew.
    if (app()) {
        app()->set_redraw();
    }
}

}  // namespace foundation
