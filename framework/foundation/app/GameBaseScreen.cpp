// GameBase: the main window on the device's screen beside other programs'
// windows: in the window table and the record of the window in front,
// covered by another and activated when it is in front again, resting while
// what it started has the screen, taken off the screen and brought back,
// and the picture of the screen that a popup lies over.

#include <functional>
#include <optional>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/app/RequestDelivery.h"
#include "framework/foundation/core/Log.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/WindowRequest.h"
#include "framework/platform/window_messages/MessageNumbers.h"

namespace foundation {

using namespace platform;

namespace {

CapturedScreen::Forms forms_of(const Application& application) {
    return {application.top_form(), application.form_changes()};
}

}  // namespace

// The main window is a top-level window of the device: other starts of the
// program find it in the window table and talk to it over its socket, and
// other programs read the frame it shares. False while the disk has no room
// for its entry: the window runs unknown to the device until it has (a
// socket made meanwhile is kept for the next try).
bool GameBase::register_with_device() {
    if (!server_) {
        server_ = WindowServer::start([this](const WindowRequest& r) {
            return deliver_window_request(queue(), main_window_, r);
        });
    }
    if (!server_) {
        return false;
    }
    registration_ =
        WindowRegistration::create({window_class_name(), name(), true, server_->socket_path()});
    if (!registration_) {
        return false;
    }
    shared_frame_ = std::make_unique<PresentedFrame>(server_->socket_path());
    return true;
}

// The window is in the table at last: it shares what it shows now (it may
// draw nothing more for long) and comes to the front as when it was first
// shown, unless it was minimised meanwhile; a window the host had
// deactivated hears of its activation, as any window the record names in
// front again does.
void GameBase::registered_late() {
    log_stream() << "GameBase: the window is in the window table now\n";
    if (const Surface* frame = current_frame()) {
        share_frame(*frame);
    }
    if (minimised_) {
        return;
    }
    come_forward([this] { take_focus(); });
    if (inactive_) {
        queue().post(main_window_, WM_ACTIVATE, WA_ACTIVE);
    }
}

// Marks the main window as the device's window in front. show, the host's
// raise of the window, runs before another program can change the record,
// so that the host stacks the windows in the order the record names them
// (a program acting on the record it read a moment ago raises its window
// before this one, or not at all). False, and show not run, when the window
// is not in the table or the record cannot be changed.
bool GameBase::come_forward(const std::function<void()>& show) {
    if (!registration_) {
        return false;
    }
    named_in_front_ = true;
    return set_foreground(registration_->entry(), show);
}

// The main window is covered while another live window is in front; when
// the one in front goes away, nothing is in front and the window shows. A
// window minimised is on the screen no more: only one the record names is
// activated.
void GameBase::front_changed() {
    const std::optional<WindowEntry> front = foreground_window();
    const bool named = registration_ && front && front->id == registration_->entry().id;
    const bool covered = registration_ && front && !named;
    const bool uncovered = covered_ && !covered;
    const bool back_in_front = named && !named_in_front_;
    if (covered && !covered_) {
        log_stream() << "GameBase: another window is in front\n";
    }
    covered_ = covered;
    named_in_front_ = named;
    if (uncovered) {
        frame_due();
    }
    if (back_in_front) {
        activate_in_front();
    }
}

// Where no window manager hands the window the focus, nothing else would
// make it active: it would draw nothing and hear of nothing until tapped.
// Activation changes nothing of the record, so two programs never activate
// each other in turn. The window takes the focus only while the record
// still names it: a window that came to the front since the record was read
// (the alert of a program that minimised itself a moment before) stays on
// top.
void GameBase::activate_in_front() {
    log_stream() << "GameBase: the window is in front again\n";
    if (!act_in_front(registration_->entry(), [this] { take_focus(); })) {
        return;
    }
    queue().post(main_window_, WM_ACTIVATE, WA_ACTIVE);
}

// The host moved every window as the screen turned: the one the record
// names in front stays on top with the input focus, where no window manager
// sees to it.
void GameBase::keep_in_front() {
    front_changed();
    if (named_in_front_) {
        act_in_front(registration_->entry(), [this] { take_focus(); });
    }
}

void GameBase::take_focus() {
    if (screen_) {
        screen_->take_focus();
    }
}

void GameBase::suspend() {
    suspension_.begin(platform::clock().now());
    if (Application* application = Application::instance()) {
        application->set_redraw();
    }
    frame_due();
}

void GameBase::frame_drawn_while_resting() {
    const Application* application = Application::instance();
    suspension_.frame_drawn(!application || !application->wants_frames(), platform::clock().now());
}

// A start that brought a window to the front covered this one, and that
// window's leaving activates it; one that brought none (a stand-in of the
// device, a document with no program) would leave it resting for ever.
void GameBase::start_ended() {
    if (!suspension_.starts_over()) {
        return;
    }
    front_changed();
    if (!suspension_.resting() || covered_) {
        return;
    }
    log_stream() << "GameBase: what was started brought no window to the front\n";
    suspension_.end();
    frame_due();
}

// The screen as the user sees it: the frame that the window in front last
// presented. Where that is this program's own window, or one that shares no
// frame, it is the program's own last frame.
void GameBase::capture_screen() {
    Application* application = Application::instance();
    const Surface* own = windowed_frame_.picture();
    if (!application || !own) {
        return;
    }
    captured_screen_.take(
        application->snapshot(), {own->width, own->height},
        registration_ ? &registration_->entry() : nullptr, [this] { return last_shown_frame(); },
        forms_of(*application));
}

// Another program's picture is taken again from its window; the program's
// own form is drawn anew.
void GameBase::popup_background_turned() {
    Application* application = Application::instance();
    if (!application) {
        return;
    }
    if (captured_screen_.screen_turned(forms_of(*application))) {
        retake_screen();
    } else {
        application->redraw_popup_background();
    }
}

// Only while a picture waits do other windows' frames wake the program. It
// waits from before the frame is read: a frame shared meanwhile is told.
void GameBase::retake_screen() {
    awaiting_frame_ = captured_screen_.retake_pending();
    Application* application = Application::instance();
    const Surface* own = windowed_frame_.picture();
    if (application && own &&
        captured_screen_.retake(application->snapshot(), {own->width, own->height},
                                forms_of(*application))) {
        application->set_redraw();
        frame_due();
    }
    awaiting_frame_ = captured_screen_.retake_pending();
}

const Surface* GameBase::last_shown_frame() const {
    if (shared_frame_ && shared_frame_->last()) {
        return shared_frame_->last();
    }
    return windowed_frame_.shown() ? windowed_frame_.picture() : nullptr;
}

// A window that makes no frames now (covered, inactive, resting) is drawn
// once for the new screen all the same: the host dropped its old picture,
// an alert over it takes its turned picture, and shown again it must not
// show the old one first.
void GameBase::turned_while_resting() {
    if (!shows_frames()) {
        on_expose();
    }
}

// The window comes to the front: the host shows and raises it and the
// program hears of its activation as from any other switch, not again from
// the record's change.
void GameBase::bring_to_front() {
    minimised_ = false;
    covered_ = false;
    const auto raise = [this] {
        if (screen_) {
            screen_->raise();
        }
    };
    if (!come_forward(raise)) {
        raise();
    }
    queue().post(main_window_, WM_ACTIVATE, WA_ACTIVE);
}

void GameBase::minimize() {
    if (screen_) {
        screen_->minimize();
    }
    minimised_ = true;
    if (registration_) {
        remove_from_screen(registration_->entry());
    }
    queue().post(main_window_, WM_ACTIVATE, WA_INACTIVE);
}

}  // namespace foundation
