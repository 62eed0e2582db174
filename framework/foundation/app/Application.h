#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/foundation/animation/VisibilityAnimation.h"
#include "framework/foundation/app/ApplicationListener.h"
#include "framework/foundation/app/FormNode.h"
#include "framework/foundation/app/FormStack.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/core/Singleton.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/fonts/Font.h"
#include "framework/foundation/input/InputEvents.h"
#include "framework/foundation/input/NativeEditClient.h"
#include "framework/platform/text/WString.h"

namespace foundation {

class Canvas;
class GameBase;
class NativeEdit;

// The skin-level application: one per program. It owns the window layer
// (GameBase), the form stack and the default font, and is what forms,
// elements and controllers reach for everything that concerns the whole
// program.
class Application : public Singleton<Application> {
public:
    explicit Application(WStringView program_name);
    ~Application();

    // Runs the main loop until the program quits; the exit code. A program
    // that cannot show anything (no display) reports why on standard error
    // and returns 1 at once.
    int run();
    // Keeps the screen alive during long work on the GUI thread.
    void pump_messages();
    void quit();

    // Display modes.
    void set_fullscreen(int orientation);
    void set_windowed(bool keep_task_bar);
    bool is_windowed() const;
    void set_menu_bar_visible(bool visible);
    void set_gx_input(bool keep);
    void capture_screen();
    void ResolutionChanged();
    ScreenInfo get_client_rect() const;
    // Opens, updates (same or another node) or closes (null) text entry.
    void show_native_edit(NativeEditClient* node, bool create);
    NativeEdit* get_native_edit() const;
    // The node text entry is open for, or null.
    NativeEditClient* get_edit_node() const;

    void minimize();
    void bring_to_front();
    // A message with a plain OK over the main window; returns when the user
    // dismissed it.
    void show_message_box(WStringView text, WStringView caption);
    // The program rests (no frames, after the one the user sees last) while
    // what it starts now has the screen: until the next input or activation,
    // or until every start since has ended without a window in front.
    void suspend();

    // Per frame (called by the window layer).
    void tick(double seconds);
    void paint(Canvas& canvas);
    bool needs_redraw(bool ask_previous_frame) const;
    void set_redraw() { redraw_ = true; }
    // Something that runs on time without changing the screen on every
    // frame asks, during a tick, for the tick at which it changes next:
    // seconds from this tick, 0 for the next frame (a finger held still). A
    // movie between two of its pictures asks for the time its next picture
    // is due, so that the run loop sleeps until then. The earliest request
    // of a tick counts.
    void request_tick(double seconds = 0.0);
    // The seconds from the last tick to the tick asked for; none when
    // nothing asked.
    std::optional<double> requested_tick() const { return requested_tick_; }
    // Whether the next frame has work: a change to draw, a transition, a
    // tick asked for the next frame, or the one frame after the last change
    // (unless a tick is asked for later: its frame is that one). While it
    // has none the run loop sleeps until a message comes or the tick asked
    // for is due.
    bool wants_frames() const;

    // Input for the top form.
    void on_pointer_move(const PointerEvent& event);
    bool on_pointer_button(const PointerEvent& event);
    bool on_char(const WString& text);
    bool on_key(const KeyEvent& event);

    // The form stack (see FormStack), fitted to the usable area: the top
    // form is shown and gets the input, also while a transition runs. The
    // listener hears of every form added and removed.
    void add_modal_form(FormNode* form, bool popup, bool with_transition);
    bool remove_modal_form(FormNode* form, bool with_transition);
    size_t form_count() const { return forms_.size(); }
    FormNode* top_form() const { return forms_.top(); }
    // How many times forms were added to or removed from the stack.
    uint64_t form_changes() const { return forms_.changes(); }
    int dim_level() const { return forms_.dim_level(); }
    RenderSurface& snapshot() { return forms_.snapshot(); }
    // The screen turned: a popup's background is the form beneath it, drawn
    // at the new size (see FormStack).
    void redraw_popup_background() { forms_.redraw_popup_background(); }
    // The screen change running now, or null.
    const VisibilityAnimation* transition() const { return forms_.transition(); }
    const std::vector<WString>& emergency_numbers() const { return emergency_numbers_; }
    const WString& typed_digits() const { return typed_digits_; }
    GameBase& game_base() { return *game_base_; }
    const Font& default_font() const { return default_font_; }
    const WString& name() const { return name_; }

    // Background colour (R, G, B, A) behind forms and transitions.
    uint8_t background[4] = {0, 0, 0, 255};
    // The program's controller; not owned.
    ApplicationListener* listener{nullptr};
    // The running application's controller; null without either.
    static ApplicationListener* current_listener() {
        const Application* app = instance();
        return app ? app->listener : nullptr;
    }

private:
    void read_emergency_numbers();
    bool try_emergency_call();
    void draw_statistics(Canvas& canvas, bool dirty);

    bool redraw_{true};
    WString name_;
    FormStack forms_;
    std::unique_ptr<GameBase> game_base_;
    Font default_font_;
    // The last frames' tick counts, oldest first, for the statistics.
    static constexpr size_t kStatisticsFrames = 20;
    std::array<uint32_t, kStatisticsFrames> frame_ticks_{};
    size_t frame_tick_count_{0};
    bool was_dirty_{true};
    std::optional<double> requested_tick_;
    std::vector<WString> emergency_numbers_;
    WString typed_digits_;
};

}  // namespace foundation
