/*
 * Handles the main window's messages and routes them to GameBase, the Application and the current
 * ApplicationListener. Pointer input works as a capture: a button down opens it and reports a
 * press, a button up records the pen and closes it, and the close of the capture delivers the
 * release. That release is cancelled when no position was recorded. Command lines handed over by
 * WM_COPYDATA are queued and delivered on a posted WM_OTHER_INSTANCE. Keys go to the listener
 * before the application, and hot keys go to the application alone.
 */
#include "framework/foundation/app/WindowProcedure.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/input/KeyCode.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/foundation/program/SingleInstance.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/window_messages/MessageNumbers.h"

namespace foundation {

using namespace platform;

namespace {

Application* app() {
    return Application::instance();
}

}  // namespace

intptr_t WindowProcedure::handle(WindowHandle window, uint32_t message, uintptr_t wparam,
                                 intptr_t lparam) {
    // Every case that breaks still reaches default_window_proc at the end; only paint, close and
    // an accepted copy return early.
    switch (message) {
        case WM_CREATE:
            on_create();
            break;
        case WM_DESTROY:
            on_destroy();
            break;
        case WM_ACTIVATE:
            on_activate(wparam);
            break;
        case WM_PAINT:
            on_paint();
            return 0;
        case WM_CLOSE:
            on_close(window);
            return 0;
        case WM_SETTINGCHANGE:
            on_setting_change(wparam);
            break;
        case WM_COPYDATA:
            // An accepted record answers 1 to the sender; a refused one falls through to
            // default_window_proc.
            if (on_copy_data(lparam)) {
                return 1;
            }
            break;
        case WM_COMMAND:
            on_command(wparam, lparam);
            break;
        case WM_HELP:
            on_help();
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
            on_key(message == WM_KEYDOWN, wparam, lparam);
            break;
        case WM_CHAR:
            on_char(wparam, lparam);
            break;
        case WM_TIMER:
            on_timer(wparam);
            break;
        case WM_MOUSEMOVE:
            on_mouse_move(lparam);
            break;
        case WM_LBUTTONDOWN:
            on_button_down(lparam);
            break;
        case WM_LBUTTONUP:
            on_button_up(lparam);
            break;
        case WM_CAPTURECHANGED:
            on_capture_changed();
            break;
        case WM_HOTKEY:
            on_hot_key(wparam, lparam);
            break;
        case WM_OTHER_INSTANCE:
            on_other_instance();
            break;
        case WM_BRING_TO_FRONT:
            game_.bring_to_front();
            break;
        case WM_FRONT_CHANGED:
            game_.front_changed();
            break;
        case WM_START_ENDED:
            game_.start_ended();
            break;
        case WM_FRAME_SHARED:
            game_.retake_screen();
            break;
        default:
            break;
    }
    return default_window_proc(window, message, wparam, lparam);
}

void WindowProcedure::on_create() {
    game_.update_window_layout();
}

void WindowProcedure::on_destroy() {
    game_.queue().post_quit(0);
}

void WindowProcedure::on_activate(uintptr_t wparam) {
    // Any low word other than WA_INACTIVE counts as activation, so layout, the inactive flag and
    // the user's reach are refreshed first.
    if (low_word(wparam) != WA_INACTIVE) {
        game_.update_window_layout();
        game_.inactive_ = false;
        game_.reached_by_user();
        if (ApplicationListener* owner = Application::current_listener()) {
            owner->on_activate();
        }
    } else {
        game_.inactive_ = true;
        if (ApplicationListener* owner = Application::current_listener()) {
            owner->on_deactivate();
        }
    }
}

// Full screen draws from the run loop into the display: the paint message
// draws there only when the host lost the window's pixels.
void WindowProcedure::on_paint() {
    // Windowed, every paint message paints; full screen redraws only when exposed_ is set.
    // exposed_ is cleared in both cases.
    if (!game_.display_) {
        game_.paint_windowed();
    } else if (game_.exposed_) {
        game_.redraw_display();
    }
    game_.exposed_ = false;
}

// The listener may keep the window.
void WindowProcedure::on_close(WindowHandle window) {
    ApplicationListener* owner = Application::current_listener();
    // Without a listener the window is always destroyed.
    if (owner && !owner->can_close()) {
        return;
    }
    game_.queue().destroy_window(window);
}

void WindowProcedure::on_setting_change(uintptr_t wparam) {
    // The profile is reloaded before resolution_changed, so that call reads the new size and
    // orientation.
    if (wparam == SETTINGCHANGE_RESET) {
        // The display was changed (a rotation): its size and orientation are
        // the profile's, which may have been rewritten meanwhile.
        platform::Device::current().reload_config();
    }
    if (wparam == SETTINGCHANGE_RESET || wparam == SPI_SETWORKAREA || wparam == 0xE0) {
        game_.resolution_changed();
    }
}

// A command line handed over by a second start: kept, and delivered from
// WM_OTHER_INSTANCE once the sender has its answer.
bool WindowProcedure::on_copy_data(intptr_t lparam) {
    const auto* record = reinterpret_cast<const CopyData*>(lparam);
    WString text;
    // A null record, a non-zero tag or bytes that are not a command line are refused and left to
    // default_window_proc.
    if (!record || record->tag != 0 ||
        !SingleInstance::command_line_from_bytes(
            {static_cast<const uint8_t*>(record->bytes), record->byte_count}, text)) {
        return false;
    }
    pending_command_lines_.push_back(std::move(text));
    // Each accepted record posts one WM_OTHER_INSTANCE. If lines A and then B are queued before
    // the first is handled, it delivers B and the second delivers A.
    game_.queue().post(game_.main_window(), WM_OTHER_INSTANCE);
    return true;
}

void WindowProcedure::on_command(uintptr_t wparam, intptr_t lparam) {
    game_.edit_host_.on_command(wparam, lparam);
}

void WindowProcedure::on_help() {
    if (ApplicationListener* owner = Application::current_listener()) {
        owner->on_help();
    }
}

// The listener is offered every key before the form stack.
void WindowProcedure::on_key(bool down, uintptr_t wparam, intptr_t lparam) {
    Application* application = app();
    game_.reached_by_user();
    // The third field is true for every release, and for a press whose lparam lacks kKeyRepeatBit.
    const KeyEvent event{map_virtual_key(static_cast<int>(wparam)), down,
                         !down || (lparam & kKeyRepeatBit) == 0};
    log_key(down ? "WM_KEYDOWN = " : "WM_KEYUP = ", wparam, lparam, static_cast<int>(event.code));
    ApplicationListener* owner = Application::current_listener();
    // The application gets the key only when no listener took it, and only while an Application
    // exists.
    if ((!owner || !owner->on_key(event)) && application) {
        application->on_key(event);
    }
}

void WindowProcedure::on_char(uintptr_t wparam, intptr_t lparam) {
    log_stream() << "WM_CHAR=" << WString(1, static_cast<WChar>(wparam))
                 << " lParam=" << static_cast<int>(lparam)
                 << " ticks=" << static_cast<int>(tick_count()) << "\n";
    // Codes below 32, control characters such as backspace (8) or return (13), are only logged.
    if (wparam >= 32 && app()) {
        app()->on_char(WString(1, static_cast<WChar>(wparam)));
    }
}

// Windowed, the frame timer ticks the program and paints a frame; so does
// every timer for a program whose profile says so.
void WindowProcedure::on_timer(uintptr_t timer) {
    // The try-again timer is answered whatever state the window is in.
    if (timer == GameBase::kTryAgainTimerId) {
        game_.try_again();
        return;
    }
    // A tick needs the window active, the suspension still drawing, the window uncovered and no
    // full-screen display. The invalidate then brings a WM_PAINT, which paints windowed.
    if ((timer == game_.frame_timer_id_ || program_profile().ticks_on_every_timer) &&
        !game_.inactive_ && game_.suspension_.draws() && !game_.covered_ && !game_.display_) {
        if (Application* application = app()) {
            // The tick's time step comes from frame_seconds at the clock's current time.
            application->tick(game_.frame_seconds(platform::clock().now()));
        }
        game_.queue().invalidate(game_.main_window());
    }
}

void WindowProcedure::on_mouse_move(intptr_t lparam) {
    game_.reached_by_user();
    if (game_.recorder_) {
        game_.recorder_->pointer_moved(lparam_x(lparam), lparam_y(lparam));
    }
    if (Application* application = app()) {
        application->on_pointer_move(
            {lparam_x(lparam), lparam_y(lparam), game_.event_time(), 0, false, false});
    }
}

void WindowProcedure::on_button_down(intptr_t lparam) {
    // The pen is reset to kPenUp so that a capture ending without a button up reports a cancelled
    // release.
    pen_x_ = pen_y_ = kPenUp;
    captured_ = true;
    game_.reached_by_user();
    if (game_.recorder_) {
        game_.recorder_->pointer_pressed(lparam_x(lparam), lparam_y(lparam));
    }
    if (Application* application = app()) {
        application->on_pointer_button(
            {lparam_x(lparam), lparam_y(lparam), game_.event_time(), 0, true, false});
    }
}

// The release is delivered by the end of the capture, at this position.
void WindowProcedure::on_button_up(intptr_t lparam) {
    // The pen is recorded before release_capture, because that call handles WM_CAPTURECHANGED at
    // once and reads pen_x_ and pen_y_.
    pen_x_ = lparam_x(lparam);
    pen_y_ = lparam_y(lparam);
    if (game_.recorder_) {
        game_.recorder_->pointer_released(pen_x_, pen_y_);
    }
    release_capture();
}

// Capture ends: the release at the pen's position, or, when no release came,
// a cancelled one.
void WindowProcedure::on_capture_changed() {
    // Also reached by a posted WM_CAPTURECHANGED, as HostInput sends when the pointer is lost.
    // With no button up since the press, the pen is still kPenUp and the release is cancelled.
    captured_ = false;
    game_.reached_by_user();
    if (Application* application = app()) {
        application->on_pointer_button(
            {pen_x_, pen_y_, game_.event_time(), 0, false, pen_x_ == kPenUp && pen_y_ == kPenUp});
    }
}

// The soft keys: straight to the form stack, without the listener.
void WindowProcedure::on_hot_key(uintptr_t wparam, intptr_t lparam) {
    game_.reached_by_user();
    // HostInput puts the virtual key in the high word and sets kHotKeyUpBit on release: F1 pressed
    // gives an lparam of F1 << 16, which reads back as F1, down.
    const KeyEvent event{map_virtual_key(static_cast<int>(high_word(lparam))),
                         (lparam & kHotKeyUpBit) == 0, true};
    log_key("WM_HOTKEY = ", wparam, lparam, static_cast<int>(event.code));
    if (Application* application = app()) {
        application->on_key(event);
    }
}

// The last command line handed over goes to the listener first.
void WindowProcedure::on_other_instance() {
    if (pending_command_lines_.empty()) {
        return;
    }
    // The line is copied before pop_back, which destroys the element that back refers to.
    const WString command_line = pending_command_lines_.back();
    pending_command_lines_.pop_back();
    if (ApplicationListener* owner = Application::current_listener()) {
        owner->on_other_instance_started(command_line);
    }
}

// Capture ends: the window hears of it at once, as with the phone's
// ReleaseCapture, and that message delivers the release.
void WindowProcedure::release_capture() {
    // captured_ ensures one button up ends a capture once; a button up with no capture open sends
    // nothing.
    if (captured_) {
        captured_ = false;
        handle(game_.main_window(), WM_CAPTURECHANGED, 0, 0);
    }
}

void WindowProcedure::log_key(const char* prefix, uintptr_t wparam, intptr_t lparam, int code) {
    WString name;
    // The code goes back to KeyCode only to name the key in the log line.
    append_key_name(name, static_cast<KeyCode>(code));
    log_stream() << prefix << static_cast<int>(wparam) << "(" << name << ")"
                 << " lParam=" << static_cast<int>(lparam)
                 << " ticks=" << static_cast<int>(tick_count()) << "\n";
}

}  // namespace foundation
