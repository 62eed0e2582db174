#include "sms/app/AppController.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/pim/PimSession.h"
#include "framework/foundation/program/ForegroundWindow.h"
#include "framework/foundation/scheduler/TickStopwatch.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/choice/SkinChoice.h"
#include "framework/skin/elements/Progress.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "sms/alert/FormAlert.h"
#include "sms/conversations/FormMain.h"
#include "sms/recipients/ContactRecord.h"
#include "sms/store/ChatStore.h"
#include "sms/store/SmsStore.h"

namespace pellow {

ProgramProfile AppController::profile() {
    ProgramProfile profile;
    profile.frame_timer_id = 1;
    profile.ticks_on_every_timer = true;
    profile.dials_emergency_numbers = false;
    profile.list_inserts_rows = true;
    profile.rich_text_keeps_fragments = true;
    profile.unknown_path_macros = {u"%favorites%", u"%appdata%"};
    profile.lists_today_skins = true;
    return profile;
}

AppController::AppController(Application& app, Properties& properties, WString command_line)
    : app_(app), properties_(properties), command_line_(std::move(command_line)) {
    if (command_line_ == kMessageCommand) {
        start_from_notification();
    } else {
        show_splash();
    }
    app_.listener = this;
}

AppController::~AppController() {
    start_timer_.cancel();
    update_timer_.cancel();
    if (app_.listener == this) {
        app_.listener = nullptr;
    }
    alert_.reset();
    form_main_.reset();
    if (splash_) {
        app_.remove_modal_form(splash_.get(), false);
    }
}

void AppController::show_splash() {
    // The splash's own small skin, read only for this form.
    Properties skin;
    skin.load_skin(kSplashSkin, get_screen_info());
    if (splash_) {
        app_.remove_modal_form(splash_.get(), false);
    }
    splash_progress_ = nullptr;
    splash_ = std::make_unique<Element>();
    splash_->load_from_skin_or_throw(skin, u"FormSplash");
    bind_child_or_throw(splash_progress_, *splash_, u"progress", nullptr);
    splash_progress_->set_value(0.0);
    app_.add_modal_form(splash_.get(), true, true);
    start_timer_.after(0.5);
}

void AppController::start_from_notification() {
    if (!store_) {
        make_store();
        app_.minimize();
    }
    // A fresh logon and a full look at the Inbox.
    store_->rescan_folder(kInboxFolder);
    update_timer_.after(0.001);
}

bool AppController::can_start(Application& app) {
    const auto file = SmsStore::unreadable_file();
    if (!file) {
        return true;
    }
    // A sound file on a full disk is no damaged one.
    const WString path = platform::utf8_to_utf16(file->string());
    app.show_message_box(
        SmsStore::disk_full()
            ? u"Cannot open the messages: the disk that holds " + path + u" is full."
            : u"Cannot open the messages: " + path + u" is damaged or unreadable.",
        kProgramName);
    return false;
}

// Without contacts the conversations show numbers, not names: a contacts
// store that does not open is said once and left as it is.
void AppController::make_store() {
    store_ = std::make_unique<ChatStore>();
    if (const auto file = PimSession::unreadable_file()) {
        app_.show_message_box(u"Cannot open the contacts: " +
                                  platform::utf8_to_utf16(file->string()) +
                                  u" is damaged or unreadable. Conversations show numbers "
                                  u"without names.",
                              kProgramName);
    }
}

void AppController::on_timer(Timer* timer) {
    if (timer == &start_timer_) {
        load_program();
    } else if (timer == &update_timer_) {
        poll();
    }
}

// The load step behind the splash: the store's first update, the language
// and skin, and the conversation list in place of the splash.
void AppController::load_program() {
    TickStopwatch stopwatch;
    if (!store_) {
        make_store();
    }
    store_->refresh_at_start(this);
    log_stream() << "start time1:" << static_cast<int>(stopwatch.lap_ms()) << "\n";
    load_language_choice(properties_, kProgramName);
    if (!properties_.loaded()) {
        load_skin_choice(properties_, kProgramName);
    }
    auto fresh = std::make_unique<FormMain>(properties_, *store_);
    form_main_ = std::move(fresh);
    on_resolution_changed();
    app_.add_modal_form(form_main_.get(), false, true);
    if (splash_) {
        app_.remove_modal_form(splash_.get(), true);
    }
    splash_progress_ = nullptr;
    view_action();
    update_timer_.after(0.001);
    log_stream() << "start time2:" << static_cast<int>(stopwatch.lap_ms()) << "\n";
}

// The poll: what changed in the folders, and an alert for a new message.
void AppController::poll() {
    if (store_->update_chats(true)) {
        store_->update_chat_names();
    }
    if (store_->pending_message()) {
        show_alert(store_->take_pending_message());
    }
    // A start for a message that was read elsewhere, or for a count that
    // fell, has nothing to show: left polling, it would run unseen for ever.
    if (!form_main_ && !splash_ && !alert_) {
        log_stream() << "poll: nothing to alert\n";
        app_.quit();
        return;
    }
    update_timer_.after(1.0);
}

void AppController::view_action() {
    if (form_main_ && command_line_.starts_with(kOpenCommand)) {
        log_stream() << "view_action:" << command_line_ << "\n";
        while (app_.form_count() > 0 && app_.top_form() != form_main_.get()) {
            if (!app_.remove_modal_form(app_.top_form(), true)) {
                break;
            }
        }
        const WString number = command_line_.substr(WStringView(kOpenCommand).size());
        form_main_->open_chat(ContactRecord::from_number(number));
    }
    app_.bring_to_front();
}

bool AppController::in_front() const {
    GameBase& game = app_.game_base();
    return !game.inactive() && !game.suspended() && main_window_in_front();
}

void AppController::show_alert(std::unique_ptr<Message> message) {
    log_stream() << "show_alert form count:" << static_cast<int>(app_.form_count()) << "\n";
    if (app_.form_count() > 0 && app_.top_form() != alert_.get() && in_front()) {
        log_stream() << u"show_alert: программа вверху и это не алерт, ничего не делаем\n";
        return;
    }
    log_stream() << "show_alert view_action: " << command_line_ << "\n";
    if (!alert_) {
        // A "message" start has chosen neither yet; without the language
        // the alert would show its keys.
        if (!properties_.loaded()) {
            load_language_choice(properties_, kProgramName);
            load_skin_choice(properties_, kProgramName);
        }
        alert_ = std::make_unique<FormAlert>(properties_, this);
    }
    form_alert(*alert_, *store_, *message);
    app_.remove_modal_form(alert_.get(), false);
    app_.add_modal_form(alert_.get(), true, true);
    app_.capture_screen();
    app_.bring_to_front();
}

void AppController::on_click(Button* button, const ClickEvent&) {
    on_alert_button(button);
}

void AppController::on_alert_button(Button* button) {
    if (!alert_) {
        return;
    }
    if (button == alert_->view_button()) {
        command_line_ = alert_->view_command;
        if (form_main_) {
            view_action();
        } else {
            show_splash();
        }
        return;
    }
    // Read in the conversation too, so that the list brought back (and the
    // cache) shows what the store says. A message left unread for want of
    // room is said to be so before the program goes.
    if (!store_->mark_message_read(alert_->entry_id)) {
        store_->report_unwritten(u"mark the messages read");
    }
    if (form_main_) {
        app_.minimize();
    } else {
        app_.quit();
    }
}

void AppController::on_progress(double fraction) {
    if (splash_progress_) {
        splash_progress_->set_value(fraction);
        app_.pump_messages();
    }
}

void AppController::on_other_instance_started(const WString& command_line) {
    log_stream() << "on_other_instance_started:" << command_line << "\n";
    command_line_ = command_line;
    if (command_line_ == kMessageCommand) {
        start_from_notification();
    } else if (form_main_) {
        view_action();
    } else if (!start_timer_.is_pending()) {
        show_splash();
    }
}

void AppController::on_resolution_changed() {
    app_.set_fullscreen(get_screen_info().orientation);
}

void AppController::on_deactivate() {
    if (!alert_) {
        return;
    }
    if (form_main_) {
        app_.remove_modal_form(alert_.get(), true);
    } else {
        // Started only for the alert: leaving it ends the program.
        app_.quit();
    }
}

}  // namespace pellow
