#include "framework/foundation/app/Application.h"

#include <algorithm>
#include <cstdio>

#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/fonts/FontDesc.h"
#include "framework/foundation/input/KeyCode.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/foundation/pixel_ops/Rgb565.h"
#include "framework/foundation/system/PhoneServices.h"
#include "framework/foundation/system/ProgramProfile.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/text/Unicode.h"

void ApplicationListener::on_other_instance_started(const WString&) {
    if (Application* app = Application::instance()) {
        app->bring_to_front();
    }
}

Application::Application(WStringView program_name) : name_(program_name) {
    game_base_ = std::make_unique<GameBase>(program_name);
    default_font_ = get_font(FontDesc(u"Tahoma", 10, 1));
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(this));
    log_stream() << "Application::Application() this=" << address << "\n";
    if (program_profile().dials_emergency_numbers) {
        read_emergency_numbers();
    }
}

Application::~Application() {
    log_stream() << "Application::~Application()\n";
    typed_digits_.clear();
    emergency_numbers_.clear();
    frame_ticks_.clear();
    default_font_ = Font();
    game_base_.reset();
    forms_.clear();
}

// The phone hands the list over as strings packed into one buffer, each ended
// by a zero and the list by an empty one.
void Application::read_emergency_numbers() {
    constexpr size_t kUnits = 2048;
    std::vector<WChar> buffer(kUnits, 0);
    if (query_emergency_numbers(buffer.data(), kUnits) != 0) {
        return;
    }
    WString number;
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

void Application::fit_form(FormNode* form) const {
    const ScreenInfo area = get_client_rect();
    form->place(area.usable_width, area.usable_height);
}

void Application::render_form_snapshot(FormNode* form) {
    const ScreenInfo area = get_client_rect();
    snapshot_.recreate({area.usable_width, area.usable_height});
    fit_form(form);
    form->draw(snapshot_);
}

int Application::top_opaque_form() const {
    for (int i = static_cast<int>(forms_.size()) - 1; i >= 0; --i) {
        if (!forms_[i].popup) {
            return i;
        }
    }
    return -1;
}

void Application::add_modal_form(FormNode* form, bool popup, bool with_transition) {
    redraw_ = true;
    fit_form(form);
    if (forms_.empty()) {
        form->set_visible(true);
    } else if (popup) {
        transition_.reset();
        if (!forms_.back().popup) {
            render_form_snapshot(forms_.back().form);
        }
        forms_.back().form->set_visible(false);
        form->set_visible_with_animation(true);
    } else {
        push_full_screen(form, with_transition);
    }
    forms_.push_back({form, popup});
    if (listener) {
        listener->on_form_added(form);
    }
}

// Every push and pop with a transition starts a new one, even while the same
// form's transition runs the other way: the stack does not note which form
// a transition belongs to, so it never turns one back.
std::unique_ptr<VisibilityAnimation> Application::transition_for(const FormNode* form,
                                                                 bool with_transition) const {
    const VisibilityAnimation* kind = with_transition ? form->visibility_animation() : nullptr;
    return kind ? kind->clone() : nullptr;
}

void Application::push_full_screen(FormNode* form, bool with_transition) {
    transition_.reset();
    std::unique_ptr<VisibilityAnimation> transition = transition_for(form, with_transition);
    FormNode* top = forms_.back().form;
    if (forms_.back().popup) {
        // The old screen as the user sees it: the popup over the darkened
        // form beneath.
        if (transition) {
            snapshot_.fill({0, 0}, snapshot_.surface_size(), FadeOp(dim_level_));
            top->draw(snapshot_);
        } else {
            snapshot_.recreate({0, 0});
        }
        top->set_visible(false);
        form->set_visible(true);
        dim_level_ = 256;
    } else {
        if (transition) {
            render_form_snapshot(top);
        }
        top->set_visible(false);
        form->set_visible(true);
    }
    if (transition) {
        // The transition takes the pixels it is given; the snapshot stays.
        RenderSurface before(snapshot_.surface_size());
        snapshot_.blit(before, {0, 0}, CopyOp());
        transition->start(&before, 1, &form->render_cache());
        transition_ = std::move(transition);
    }
}

bool Application::remove_modal_form(FormNode* form, bool with_transition) {
    const auto it = std::find_if(forms_.begin(), forms_.end(),
                                 [form](const FormEntry& entry) { return entry.form == form; });
    if (it == forms_.end()) {
        return false;
    }
    redraw_ = true;
    if (listener) {
        listener->on_form_removed(form);
    }
    if (it + 1 != forms_.end()) {
        form->set_visible(false);
        forms_.erase(it);
        return true;
    }
    const bool was_popup = it->popup;
    forms_.pop_back();
    if (forms_.empty()) {
        return true;
    }
    transition_.reset();
    FormNode* top = forms_.back().form;
    if (!was_popup) {
        pop_full_screen(form, with_transition);
    } else {
        form->set_visible(false);
        if (forms_.back().popup) {
            top->set_visible_with_animation(true);
        } else {
            snapshot_.recreate({0, 0});
            top->set_visible(true);
        }
    }
    fit_form(top);
    return true;
}

void Application::pop_full_screen(FormNode* form, bool with_transition) {
    std::unique_ptr<VisibilityAnimation> transition = transition_for(form, with_transition);
    FormNode* top = forms_.back().form;
    const bool popup_below = forms_.back().popup;
    if (popup_below) {
        // The background the popup darkens.
        if (const int opaque = top_opaque_form(); opaque >= 0) {
            render_form_snapshot(forms_[opaque].form);
        }
        top->set_visible_with_animation(true);
    } else {
        top->set_visible(true);
        if (transition) {
            render_form_snapshot(top);
        }
    }
    if (transition) {
        // A popup still needs the snapshot after the transition: it gets a
        // copy. Otherwise the snapshot's pixels go to the transition.
        RenderSurface copy;
        if (popup_below) {
            copy.recreate(snapshot_.surface_size());
            snapshot_.blit(copy, {0, 0}, CopyOp());
        }
        transition->start(popup_below ? &copy : &snapshot_, -1, &form->render_cache());
        transition_ = std::move(transition);
    }
    form->set_visible(false);
}

void Application::tick(double seconds) {
    if (transition_) {
        transition_->advance(seconds);
        if (!transition_->running()) {
            transition_.reset();
        }
        redraw_ = true;
        if (transition_) {
            return;
        }
    }
    if (FormNode* top = top_form()) {
        fit_form(top);
        top->tick(seconds);
    }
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

void Application::fill_background(Canvas& canvas) const {
    fill_rect(canvas, {0, 0}, canvas.surface_size(), background[0], background[1], background[2],
              background[3]);
}

void Application::paint(Canvas& canvas) {
    was_dirty_ = needs_redraw(false);
    redraw_ = false;
    FormNode* top = top_form();
    const bool popup_on_top = top && forms_.back().popup;
    if (transition_) {
        // The transition draws both pictures; the top form waits.
        fill_background(canvas);
        transition_->render(canvas, {0, 0});
    } else if (top) {
        fit_form(top);
        if (popup_on_top) {
            draw_popup_background(canvas);
        }
        top->draw(canvas);
    } else {
        fill_background(canvas);
    }
    if (!popup_on_top) {
        canvas.fill({0, 0}, canvas.surface_size(), FadeOp(dim_level_));
        if (dim_level_ != 256) {
            redraw_ = true;
        }
        dim_level_ = std::min(256, dim_level_ + 16);
    }
    if (log_is_on()) {
        draw_statistics(canvas, was_dirty_);
    }
}

// The snapshot of the form beneath a popup, darkening by a step each frame.
void Application::draw_popup_background(Canvas& canvas) {
    if (snapshot_.is_empty()) {
        fill_background(canvas);
    } else {
        snapshot_.blit(canvas, {0, 0}, CopyOp());
    }
    canvas.fill({0, 0}, canvas.surface_size(), FadeOp(dim_level_));
    if (dim_level_ != 128) {
        redraw_ = true;
    }
    dim_level_ = std::max(128, dim_level_ - 16);
}

// While logging is on: the average frame time and the pixels held by
// off-screen surfaces, in the top-left corner.
void Application::draw_statistics(Canvas& canvas, bool dirty) {
    frame_ticks_.push_back(platform::tick_count());
    if (frame_ticks_.size() > 20) {
        frame_ticks_.pop_front();
    }
    canvas.fill({0, 0}, {150, 20}, FadeOp(128));
    if (frame_ticks_.size() > 1) {
        const double average = static_cast<double>(frame_ticks_.back() - frame_ticks_.front()) /
                               static_cast<double>(frame_ticks_.size() - 1);
        const int tenths = static_cast<int>(average * 10);
        WString text = dirty ? u"" : u"[";
        std::string figures = std::to_string(tenths / 10);
        figures += '.';
        figures += std::to_string(tenths % 10);
        figures += " ms";
        text += platform::utf8_to_utf16(figures);
        text += dirty ? u" " : u"] ";
        figures = std::to_string(live_pixels() / 1000);
        figures += " Kp";
        text += platform::utf8_to_utf16(figures);
        int r = 64, g = 255;
        if (average >= 60) {
            r = 255, g = 64;
        } else if (average >= 40) {
            r = 255, g = 64 + static_cast<int>(191 * (1 - (average - 40) / 20));
        } else if (average >= 20) {
            r = 64 + static_cast<int>(191 * (average - 20) / 20);
        }
        default_font_.draw_text(canvas, static_cast<uint32_t>(r | (g << 8) | (64 << 16)), text,
                                {0, 0}, {160, 20}, HAlign::center, VAlign::vcenter,
                                TextEllipsis::none);
    }
    if (!dirty) {
        frame_ticks_.clear();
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
    if (program_profile().dials_emergency_numbers && event.down) {
        const int code = static_cast<int>(event.code);
        if (code >= static_cast<int>(KeyCode::Digit0) &&
            code <= static_cast<int>(KeyCode::Digit9)) {
            append_key_name(typed_digits_, event.code);
        } else if (event.code == KeyCode::CallMake) {
            if (try_emergency_call()) {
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
        if (typed_digits_.size() >= number.size() &&
            typed_digits_.compare(typed_digits_.size() - number.size(), number.size(), number) ==
                0) {
            typed_digits_.clear();
            log_stream() << "emergency call " << number << "\n";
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
