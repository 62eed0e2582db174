/*
 * Runs the home screen program. The constructor shows the splash and arms the load timer, and that
 * timer's tick runs load(), which picks language and skin, builds the item store and the main
 * form, and then shows the home screen. Starts handed over by later instances come through
 * on_other_instance_started. While loading_ is set they wait in pending_starts_ and are applied in
 * order afterwards. The status timer posts a refresh to the item store each period while the
 * program is active, and activation and resolution changes post further events.
 * form_main_on_stack_ follows the form stack through the added and removed callbacks, so view()
 * pushes the main form only once.
 */
#include "shell/app/ShellController.h"

#include <utility>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/pim/PimSession.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/foundation/time/DateTime.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/program/ProgramStart.h"
#include "shell/app/ScreenMode.h"
#include "shell/app/Splash.h"
#include "shell/home/FormMain.h"
#include "shell/store/ItemStore.h"
#include "shell/store/ShellEvent.h"

namespace panemo {

namespace {

// Shown in two languages because no language has been read yet.
constexpr const WChar* kNoLanguages =
    u"No languages, please reinstall\n"
    u"\u041d\u0435 \u043d\u0430\u0439\u0434\u0435\u043d\u044b \u044f\u0437\u044b\u043a\u043e\u0432"
    u"\u044b\u0435 \u0444\u0430\u0439\u043b\u044b, \u043d\u0443\u0436\u043d\u0430 \u043f\u0435"
    u"\u0440\u0435\u0443\u0441\u0442\u0430\u043d\u043e\u0432\u043a\u0430\n";

// Whether the gestures tour has not been shown yet; true when never written.
bool first_screen() {
    bool first = true;
    registry_read_bool(ShellController::kProgramKey, u"FirstScreen", &first);
    return first;
}

}  // namespace

ProgramProfile ShellController::profile() {
    ProgramProfile profile;
    profile.translates_skin_names = true;
    return profile;
}

bool ShellController::accepts(WStringView command_line) {
    return command_line == kRun || command_line == kLock || command_line == kRunSplash;
}

bool ShellController::is_device_locked() {
    uint32_t state = 0;
    registry_read_dword(kDeviceStateKey, u"Lock", state);
    log_stream() << "lock device status is: " << static_cast<int>(state) << "\n";
    // Only the values 1 and 2 count as locked; 0 and any other value mean unlocked.
    return state == 1 || state == 2;
}

void ShellController::reenter_fullscreen(Application&) {
    panemo::reenter_fullscreen();
}

ShellController::ShellController(Application& app, Properties& properties, WString command_line)
    : app_(app), properties_(properties), command_line_(std::move(command_line)) {
    log_stream() << "load time " << load_clock_.lap() << " cmd_line=" << command_line_ << "\n";
    // The status tick starts before the load, but post() drops its events until the item store
    // exists.
    status_timer_.after(kStatusPeriod);
    // Only a runsplash start may show the tour here, and FirstScreen is cleared at once so that
    // later starts of any kind skip it.
    if (command_line_ == kRunSplash && first_screen()) {
        show_tour_ = true;
        registry_write_dword(kProgramKey, u"FirstScreen", 0);
    }
    show_splash();
    app_.listener = this;
}

ShellController::~ShellController() {
    // Both timers are cancelled first so that no tick reaches a controller being destroyed.
    status_timer_.cancel();
    load_timer_.cancel();
    // The listener is cleared only while it is still this controller, so a listener set later
    // stays in place.
    if (app_.listener == this) {
        app_.listener = nullptr;
    }
    splash_.reset();
    if (form_main_) {
        // The main form leaves the form stack before it is freed, so the stack keeps no pointer to
        // it.
        app_.remove_modal_form(form_main_.get(), false);
        form_main_.reset();
    }
}

void ShellController::show_splash() {
    // When the splash skin does not load, the program ends and the load timer is never armed.
    if (!splash_properties_.load_skin(kSplashSkin, get_screen_info())) {
        fail(kNoLanguages);
        return;
    }
    // The old splash is freed before the new one is built, so two splash objects never exist at
    // once.
    splash_.reset();
    splash_ = std::make_unique<Splash>(app_, splash_properties_);
    load_timer_.after(kLoadDelay);
}

void ShellController::fail(WStringView text) {
    app_.show_message_box(text, kProgramName);
    app_.quit();
}

void ShellController::on_timer(Timer* timer) {
    // The timer is re-armed after each tick, so refreshes repeat until on_deactivate cancels it.
    if (timer == &status_timer_) {
        ShellEvent event;
        event.refresh_status = true;
        post(event);
        status_timer_.after(kStatusPeriod);
    } else if (timer == &load_timer_) {
        load();
    }
}

void ShellController::load() {
    // While loading_ is set, starts that arrive during the load's message pumps wait in
    // pending_starts_.
    loading_ = true;
    const bool loaded = load_steps();
    loading_ = false;
    if (!loaded) {
        // A failed load has already quit the program, so the held starts are dropped.
        pending_starts_.clear();
        return;
    }
    view(false);
    // The held starts are moved out and the list cleared before any of them runs.
    std::vector<WString> pending = std::move(pending_starts_);
    pending_starts_.clear();
    for (const WString& command : pending) {
        apply_start(command);
    }
}

// The slow steps behind the splash, each after a pump so that the splash
// keeps moving; false when the program ends for want of its content.
bool ShellController::load_steps() {
    app_.pump_messages();
    if (!choose_language_and_skin(app_, properties_, kProgramName, u"")) {
        app_.quit();
        return false;
    }
    app_.pump_messages();
    log_stream() << "FormSplast life 2\n";
    // The earlier store is destroyed before the new one is created, never alongside it.
    store_.reset();
    store_ = std::make_unique<ItemStore>();
    // This runs after the store exists, and told_unreadable_pim_ keeps the message to once per
    // controller.
    tell_unreadable_pim();
    bool windowed = false;
    // The saved WindowedMode is applied before the main form is built.
    registry_read_bool(kProgramKey, u"WindowedMode", &windowed);
    set_window_mode(windowed);
    app_.pump_messages();
    // A main form from an earlier load leaves the stack before the new one replaces it.
    if (form_main_) {
        app_.remove_modal_form(form_main_.get(), false);
    }
    form_main_ = std::make_unique<FormMain>(properties_);
    app_.pump_messages();
    if (splash_) {
        // The splash leaves the stack only once the main form exists.
        app_.remove_modal_form(splash_.get(), true);
    }
    return true;
}

// The home screen works without contacts and appointments; a store that
// does not open (damaged or unreadable) is left as it is, and the user is
// told why they are missing.
void ShellController::tell_unreadable_pim() {
    // Returns early when every store opened or the message was already shown.
    const auto file = PimSession::unreadable_file();
    if (!file || told_unreadable_pim_) {
        return;
    }
    told_unreadable_pim_ = true;
    app_.show_message_box(u"Cannot open the contacts and appointments: " +
                              platform::utf8_to_utf16(file->string()) +
                              u" is damaged or unreadable. Panemo runs without them.",
                          kProgramName);
}

void ShellController::view(bool from_run) {
    log_stream() << "view\n";
    if (!form_main_) {
        return;
    }
    // The main form is pushed only when no tour is due and it is not already on the stack.
    if (!show_tour_ && !form_main_on_stack_) {
        log_stream() << "add modal form\n";
        app_.add_modal_form(form_main_.get(), false, true);
    }
    log_stream() << "before to front1\n";
    // A lock start brings the program forward only if the device already reports locked; every
    // other start does so unconditionally.
    if (!lock_requested_ || is_device_locked()) {
        log_stream() << "to front1\n";
        app_.bring_to_front();
    }
    // A run start with a pending tour shows it with false and pushes the main form. Any other
    // start with a pending tour shows it with true and returns, skipping the lock and the
    // load-time log.
    if (from_run && show_tour_) {
        form_main_->show_tour(false);
        if (!form_main_on_stack_) {
            log_stream() << "add modal form\n";
            app_.add_modal_form(form_main_.get(), false, true);
        }
    } else if (show_tour_) {
        form_main_->show_tour(true);
        return;
    }
    log_stream() << "is lock :" << lock_requested_ << "\n";
    if (lock_requested_) {
        lock();
    }
    log_load_time();
}

void ShellController::lock() {
    // device_locked is only logged; the main form is locked either way.
    const bool device_locked = is_device_locked();
    log_stream() << "lock " << device_locked << "\n";
    if (form_main_) {
        form_main_->set_lock(true);
    }
}

void ShellController::on_other_instance_started(const WString& command_line) {
    if (loading_) {
        log_stream() << "start during the load: " << command_line << "\n";
        pending_starts_.push_back(command_line);
        return;
    }
    apply_start(command_line);
}

void ShellController::apply_start(const WString& command_line) {
    log_stream() << DateTime::now().format_time_seconds()
                 << " on_other_instance_started1:" << command_line << "\n";
    // Each start clears the lock request, and only a lock start sets it again below.
    command_line_ = command_line;
    lock_requested_ = false;
    if (form_main_) {
        // Once the main form exists, the tour flag follows the form's state; a runsplash start
        // re-reads FirstScreen instead.
        show_tour_ = form_main_->tour_shown();
    }
    if (command_line == kLock || command_line == kRun || command_line == kRunSplash) {
        lock_requested_ = command_line == kLock;
        if (command_line == kRunSplash) {
            show_tour_ = first_screen();
        }
        // Before the main form exists, any accepted start shows the splash again, which re-arms
        // the load timer.
        if (!form_main_) {
            show_splash();
        } else if (command_line == kRun) {
            log_stream() << "run on view\n";
            view(true);
        } else {
            view(false);
        }
    } else if (command_line == kLockUp) {
        log_stream() << "Starter lockup\n";
        if (store_) {
            ShellEvent event;
            event.lock_status_update = true;
            post(event);
            if (is_device_locked() && form_main_) {
                form_main_->set_lock(false);
            }
        }
    }
    log_stream() << "before to front2\n";
    // Every start, recognised or not, ends here, and the program comes forward unless the device
    // is locked.
    bring_to_front_unless_locked();
}

void ShellController::bring_to_front_unless_locked() {
    if (!is_device_locked()) {
        log_stream() << "to front2\n";
        app_.bring_to_front();
    }
}

void ShellController::on_form_added(FormNode* form) {
    // Only the main form's presence on the stack is tracked; other forms are ignored.
    if (form_main_ && form == form_main_.get()) {
        form_main_on_stack_ = true;
    }
}

void ShellController::on_form_removed(FormNode* form) {
    if (form_main_ && form == form_main_.get()) {
        form_main_on_stack_ = false;
    }
}

void ShellController::on_resolution_changed() {
    // Full screen is reapplied in the new orientation only when not windowed, but the layout event
    // is posted either way.
    if (!app_.is_windowed()) {
        app_.set_fullscreen(get_screen_info().orientation);
    }
    ShellEvent event;
    event.layout_changed = true;
    post(event);
}

void ShellController::on_help() {
    if (form_main_) {
        form_main_->open_help();
    }
}

void ShellController::on_deactivate() {
    // Status ticks stop while the program is inactive, and on_activate restarts them.
    status_timer_.cancel();
}

void ShellController::on_activate() {
    // After activation the first tick comes after kActivationTick rather than the full period.
    status_timer_.after(kActivationTick);
    // Without a store there is nothing to refresh or refit yet.
    if (!store_) {
        return;
    }
    ShellEvent event;
    event.refresh_programs = true;
    event.refresh_status = true;
    event.refresh_tasks = true;
    event.refresh_contacts = true;
    event.refresh_files = true;
    post(event);
    // After activation, windowed mode is set again with the menu bar hidden.
    refit_windowed();
}

void ShellController::set_window_mode(bool windowed) {
    panemo::set_window_mode(windowed);
}

void ShellController::refit_windowed() {
    if (app_.is_windowed()) {
        app_.set_menu_bar_visible(false);
        app_.set_windowed(true);
    }
}

void ShellController::post(const ShellEvent& event) {
    if (store_) {
        store_->post(event);
    }
}

void ShellController::log_load_time() {
    log_stream() << "load time " << load_clock_.lap() << "\n";
}

}  // namespace panemo
