/*
 * Implements the program-wide object. Display, window and text-entry calls pass straight through
 * to GameBase. Frame pacing, the statistics overlay, the form stack and a watch on typed digits
 * for emergency calls are handled here. Each frame the window layer calls tick and paint, and
 * consults wants_frames and requested_tick. Requests made during a tick are cleared at the start
 * of the next one. Keys, pointer moves and text go to the top form, and keys are first compared
 * against the emergency numbers read from the phone at construction.
 */
#include "framework/foundation/app/Application.h"

#include <algorithm>
#include <cstdio>

#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/fonts/FontDesc.h"
#include "framework/foundation/input/KeyCode.h"
#include "framework/foundation/phone/PhoneServices.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/text/Unicode.h"

namespace foundation {

// A second start of the program only raises the running one's window; its command line is ignored.
void ApplicationListener::on_other_instance_started(const WString&) {
    if (Application* app = Application::instance()) {
        app->bring_to_front();
    }
}

Application::Application(WStringView program_name)
    : name_(program_name), forms_([this] {
          const ScreenInfo area = get_client_rect();
          return Size{area.usable_width, area.usable_height};
      }) {
    game_base_ = std::make_unique<GameBase>(program_name);
    default_font_ = get_font(FontDesc(u"Tahoma", 10, 1));
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(this));
    log_stream() << "Application::Application() this=" << address << "\n";
    if (program_profile().dials_emergency_numbers) {
        read_emergency_numbers();
    }
}

// Frees the font before game_base_ is reset, both ahead of the members' own destruction.
Application::~Application() {
    log_stream() << "Application::~Application()\n";
    typed_digits_.clear();
    emergency_numbers_.clear();
    frame_tick_count_ = 0;
    default_font_ = Font();
    game_base_.reset();
}

// The phone hands the list over as strings packed into one buffer, each ended
// by a zero and the list by an empty one.
void Application::read_emergency_numbers() {
    // Any nonzero result from the query leaves the list empty.
    constexpr size_t kUnits = 2048;
    std::vector<WChar> buffer(kUnits, 0);
    if (query_emergency_numbers(buffer.data(), kUnits) != 0) {
        return;
    }
    WString number;
    // The last unit is never read. For example, "112", zero, "911", zero, zero yields two numbers,
    // and a number with no zero after it before the last unit is dropped.
    for (size_t i = 0; i < kUnits - 1; ++i) {
        if (buffer[i] != 0) {
            number += buffer[i];
            continue;
        }
        if (number.empty()) {
            break;
        }
        emergency_numbers_.push_back(number);
        number.clear();
    }
}

int Application::run() {
    // A non-empty startup error stops the program before the loop runs; the name is converted to
    // UTF-8 for the message.
    if (!game_base_->startup_error().empty()) {
        std::fprintf(stderr, "%s: %s\n", platform::utf16_to_utf8(name_).c_str(),
                     game_base_->startup_error().c_str());
        return 1;
    }
    return game_base_->run_loop();
}

void Application::pump_messages() {
    game_base_->pump();
}

void Application::quit() {
    // Only posts a quit request with code 0 to the window layer's queue.
    game_base_->queue().post_quit(0);
}

void Application::set_fullscreen(int orientation) {
    game_base_->set_fullscreen(orientation);
}

void Application::set_windowed(bool keep_task_bar) {
    game_base_->set_windowed(keep_task_bar);
}

bool Application::is_windowed() const {
    return game_base_->is_windowed();
}

void Application::set_menu_bar_visible(bool visible) {
    game_base_->set_menu_bar_visible(visible);
}

void Application::set_gx_input(bool keep) {
    game_base_->set_gx_input(keep);
}

void Application::capture_screen() {
    game_base_->capture_screen();
}

void Application::ResolutionChanged() {
    game_base_->resolution_changed();
}

ScreenInfo Application::get_client_rect() const {
    return game_base_->usable_rect();
}

void Application::minimize() {
    game_base_->minimize();
}

void Application::bring_to_front() {
    game_base_->bring_to_front();
}

void Application::show_message_box(WStringView text, WStringView caption) {
    game_base_->show_message_box(text, caption);
}

void Application::suspend() {
    game_base_->suspend();
}

void Application::add_modal_form(FormNode* form, bool popup, bool with_transition) {
    redraw_ = true;
    forms_.push(form, popup, with_transition);
    if (listener) {
        listener->on_form_added(form);
    }
}

bool Application::remove_modal_form(FormNode* form, bool with_transition) {
    // Forms the stack does not hold are refused before the listener hears anything; for the rest,
    // the listener is told before the stack removes the form.
    if (!forms_.contains(form)) {
        return false;
    }
    redraw_ = true;
    if (listener) {
        listener->on_form_removed(form);
    }
    return forms_.remove(form, with_transition);
}

void Application::request_tick(double seconds) {
    // Also catches NaN: a request that makes no sense asks for the next frame.
    const double in = seconds > 0.0 ? seconds : 0.0;
    // The earliest request of a tick wins: 0.5 then 0.1 keeps 0.1, and a later 0.3 leaves it.
    requested_tick_ = requested_tick_ ? std::min(*requested_tick_, in) : in;
}

void Application::tick(double seconds) {
    // Requests belong to one tick, so they are dropped before the forms tick and make new ones.
    requested_tick_.reset();
    // Tested before the forms tick, so the frame in which a transition ends is still redrawn.
    if (forms_.transition()) {
        redraw_ = true;
    }
    forms_.tick(seconds);
}

bool Application::needs_redraw(bool ask_previous_frame) const {
    if (const FormNode* top = top_form(); top && top->needs_redraw()) {
        return true;
    }
    if (redraw_) {
        return true;
    }
    return ask_previous_frame && was_dirty_;
}

bool Application::wants_frames() const {
    // requested_tick_ == 0.0 holds only when a request is held and is zero; an empty optional
    // compares unequal.
    if (requested_tick_ == 0.0 || forms_.transition() || needs_redraw(false)) {
        return true;
    }
    // The frame after the last change draws what the back buffer holds
    // already: while a tick is asked for later, that tick's frame is it, so
    // that a movie wakes the program once a picture.
    return was_dirty_ && !requested_tick_;
}

void Application::paint(Canvas& canvas) {
    // Whether this frame draws a change is kept for the next wants_frames. If forms_.paint returns
    // true, another frame is asked for.
    was_dirty_ = needs_redraw(false);
    redraw_ = false;
    if (forms_.paint(canvas, background)) {
        redraw_ = true;
    }
    if (log_is_on()) {
        draw_statistics(canvas, was_dirty_);
    }
}

// While logging is on: the average frame time and the pixels held by
// off-screen surfaces, in the top-left corner. It is drawn every frame, so
// it is written into a buffer on the stack.
void Application::draw_statistics(Canvas& canvas, bool dirty) {
    // With all 20 slots full, the oldest tick is shifted out so the array stays oldest first.
    if (frame_tick_count_ == kStatisticsFrames) {
        std::copy(frame_ticks_.begin() + 1, frame_ticks_.end(), frame_ticks_.begin());
        --frame_tick_count_;
    }
    frame_ticks_[frame_tick_count_++] = platform::tick_count();
    canvas.fill({0, 0}, {150, 20}, FadeOp(128));
    if (frame_tick_count_ > 1) {
        // The mean gap between the first and last recorded ticks: 20 ticks spanning 380 ms give
        // 380 / 19 = 20.0 ms.
        const double average =
            static_cast<double>(frame_ticks_[frame_tick_count_ - 1] - frame_ticks_[0]) /
            static_cast<double>(frame_tick_count_ - 1);
        // 16.67 ms becomes 166 tenths, printed as 16.6.
        const int tenths = static_cast<int>(average * 10);
        char figures[64];
        // Square brackets mark a frame that drew no change; live pixels are shown in thousands.
        const int length = std::snprintf(
            figures, sizeof figures, "%s%d.%d ms%s%lld Kp", dirty ? "" : "[", tenths / 10,
            tenths % 10, dirty ? " " : "] ", static_cast<long long>(live_pixels() / 1000));
        // The figures are ASCII, so each char widens to one WChar. units stays below the buffer
        // size even when snprintf truncates or fails.
        WChar text[sizeof figures];
        const size_t units = length < 0 ? 0 : std::min<size_t>(length, sizeof figures - 1);
        std::copy(figures, figures + units, text);
        // Green below 20 ms, red rising between 20 and 40 ms, green falling between 40 and 60 ms,
        // then red. At 50 ms: r 255, g 64 + int(191 × 0.5) = 159.
        int r = 64, g = 255;
        if (average >= 60) {
            r = 255, g = 64;
        } else if (average >= 40) {
            r = 255, g = 64 + static_cast<int>(191 * (1 - (average - 40) / 20));
        } else if (average >= 20) {
            r = 64 + static_cast<int>(191 * (average - 20) / 20);
        }
        // Red sits in the low byte, green in the next, and blue is fixed at 64.
        default_font_.draw_text(canvas, static_cast<uint32_t>(r | (g << 8) | (64 << 16)),
                                WStringView(text, units), {0, 0}, {160, 20}, HAlign::center,
                                VAlign::vcenter, TextEllipsis::none);
    }
    // A frame without a change restarts the window, so idle time between changes never enters the
    // average.
    if (!dirty) {
        frame_tick_count_ = 0;
    }
}

void Application::on_pointer_move(const PointerEvent& event) {
    if (FormNode* top = top_form()) {
        top->on_pointer_move(event);
    }
}

bool Application::on_pointer_button(const PointerEvent& event) {
    FormNode* top = top_form();
    return top ? top->on_pointer_button(event) : true;
}

bool Application::on_char(const WString& text) {
    FormNode* top = top_form();
    return top ? top->on_text_input(text) : true;
}

bool Application::on_key(const KeyEvent& event) {
    // Only key-downs count. Digits extend typed_digits_, the call key tries an emergency call, and
    // any other key but None starts the number over.
    if (program_profile().dials_emergency_numbers && event.down) {
        const int code = static_cast<int>(event.code);
        if (code >= static_cast<int>(KeyCode::Digit0) &&
            code <= static_cast<int>(KeyCode::Digit9)) {
            append_key_name(typed_digits_, event.code);
        } else if (event.code == KeyCode::CallMake) {
            if (try_emergency_call()) {
                // A matched number consumes the call key; otherwise the key still reaches the top
                // form.
                return true;
            }
        } else if (event.code != KeyCode::None) {
            typed_digits_.clear();
        }
    }
    FormNode* top = top_form();
    return top ? top->on_key(event) : true;
}

bool Application::try_emergency_call() {
    log_stream() << "try call " << typed_digits_ << "\n";
    for (const WString& number : emergency_numbers_) {
        // A number matches when the typed digits end with it, so 0112 matches 112; the first match
        // in list order is dialled.
        if (typed_digits_.size() >= number.size() &&
            typed_digits_.compare(typed_digits_.size() - number.size(), number.size(), number) ==
                0) {
            typed_digits_.clear();
            log_stream() << "emergency call " << number << "\n";
            // Suspends before dialling, so the program rests while the call has the screen.
            suspend();
            make_phone_call(number);
            return true;
        }
    }
    return false;
}

void Application::show_native_edit(NativeEditClient* node, bool create) {
    game_base_->show_native_edit(node, create);
}

NativeEdit* Application::get_native_edit() const {
    return game_base_->native_edit();
}

NativeEditClient* Application::get_edit_node() const {
    return game_base_->edit_node();
}

}  // namespace foundation
