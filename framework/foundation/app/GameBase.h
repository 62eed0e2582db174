#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/app/Display.h"
#include "framework/foundation/app/FrameRecorder.h"
#include "framework/foundation/app/PlatformApplication.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/input/InputScript.h"
#include "framework/foundation/input/NativeEdit.h"
#include "framework/foundation/input/NativeEditClient.h"
#include "framework/platform/display/HostEvents.h"
#include "framework/platform/display/ScreenWindow.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/ipc/WindowServer.h"

class Canvas;

// The window-level half of the application: the main window and its window
// procedure, the run loop, input turned into the framework's events, command
// lines handed over by second starts, and frames: full screen from a back
// buffer presented continuously, windowed from a 40 ms timer.
class GameBase : public PlatformApplication, private platform::HostEventSink, private ScriptTarget {
public:
    explicit GameBase(WStringView program_name);
    ~GameBase() override;

    intptr_t window_proc(platform::WindowHandle window, uint32_t message, uintptr_t wparam,
                         intptr_t lparam);
    int run_loop();
    void pump();
    void frame(bool forced);

    platform::WindowHandle main_window() const { return main_window_; }
    // The frame on the screen now: the back buffer or the windowed frame.
    const platform::Surface* current_frame() const;
    // Why the program cannot start (no display, a bad input script); empty
    // when it can.
    const std::string& startup_error() const { return startup_error_; }
    platform::ScreenWindow* screen() { return screen_.get(); }
    uint32_t frame_timer_id() const { return frame_timer_id_; }

    // Modes.
    ScreenInfo usable_rect() const;
    void update_window_layout();
    void set_fullscreen(int orientation);
    void set_windowed(bool keep_task_bar);
    bool is_windowed() const { return windowed_; }
    bool has_display() const { return display_ != nullptr; }
    void set_menu_bar_visible(bool visible) { menu_bar_visible_ = visible; }
    void set_gx_input(bool keep) { keep_gx_input_ = keep; }
    void resolution_changed();
    // The first frame fades from what the screen showed.
    void capture_screen();
    int menu_bar_height() const { return menu_bar_height_; }

    bool inactive() const { return inactive_; }
    bool suspended() const { return suspended_; }
    void suspend() { suspended_ = true; }
    void bring_to_front();
    void minimize();
    // A message with a plain OK over the main window; returns when it was
    // dismissed.
    void show_message_box(WStringView text, WStringView caption);

    // Text entry: a native edit window over the node, windowed geometry and
    // the input panel while it is open.
    void show_native_edit(NativeEditClient* node, bool create);
    NativeEdit* native_edit() const { return native_edit_ ? native_edit_.get() : nullptr; }
    NativeEditClient* edit_node() const { return edit_node_; }
    // The native edit window's text with every carriage return removed.
    WString read_native_edit_text() const;

    // The input panel of the device: raised or lowered by text entry.
    bool input_panel_shown() const { return input_panel_shown_; }
    void set_input_panel(bool shown);
    int input_panel_height() const;

private:
    // Host events become window messages of the main window.
    void on_pointer_move(int x, int y) override;
    void on_pointer_down(int x, int y) override;
    void on_pointer_up(int x, int y) override;
    void on_pointer_lost() override;
    void on_key(int virtual_key, bool down, bool repeat) override;
    void on_char(char16_t unit) override;
    void on_activate(bool active) override;
    void on_close() override;

    // An input script (OSTREL_SCRIPT) plays input into the program.
    void pointer_down(int x, int y) override { on_pointer_down(x, y); }
    void pointer_move(int x, int y) override { on_pointer_move(x, y); }
    void pointer_up(int x, int y) override { on_pointer_up(x, y); }
    void key(KeyCode code, bool down) override;
    void character(char16_t unit) override { on_char(unit); }
    void advance(int ms) override;
    bool shot(const std::string& path) override;
    void activate(bool active) override { on_activate(active); }
    void quit() override { queue().post_quit(0); }
    void load_script();
    bool dispatch_ready();

    bool open_screen();
    void register_with_device();
    int64_t handle_request(const platform::WindowRequest& request);
    bool idle();
    void paint_windowed();
    void present_windowed(const platform::Surface& usable);
    void draw_strips(Canvas& canvas) const;
    void release_capture();
    Point to_window(int x, int y) const;
    void update_native_edit(NativeEditClient* previous);
    double frame_seconds(uint64_t now);
    // The time of a pointer event: scaled while frames are recorded, so that
    // a recording plays back at the recorded pace.
    int event_time() const;
    void create_display();
    void destroy_display();
    void log_key(const char* prefix, uintptr_t wparam, intptr_t lparam, int code);

    std::string startup_error_;
    std::unique_ptr<ScriptRunner> script_;
    std::unique_ptr<FrameRecorder> recorder_;
    NativeEditClient* edit_node_{nullptr};
    std::unique_ptr<NativeEdit> native_edit_;
    bool edit_pressed_{false};
    bool in_script_step_{false};
    std::unique_ptr<platform::ScreenWindow> screen_;
    platform::WindowHandle main_window_{platform::WindowHandle::none};
    std::unique_ptr<platform::WindowServer> server_;
    std::unique_ptr<platform::WindowRegistration> registration_;
    uint32_t frame_timer_id_{2};

    bool inactive_{false};
    bool suspended_{false};
    bool captured_{false};
    int pen_x_{-1000000};
    int pen_y_{-1000000};
    uint32_t input_panel_preference_{0};
    bool input_panel_shown_{false};
    int menu_bar_height_{0};
    uint64_t last_frame_tick_{0};

    std::unique_ptr<Display> display_;
    bool windowed_{true};
    bool show_task_bar_{true};
    bool keep_gx_input_{true};
    bool menu_bar_visible_{true};
    Display::Params display_params_;
    std::unique_ptr<platform::Surface> windowed_surface_;
    std::unique_ptr<platform::Surface> screen_frame_;
    std::vector<WString> pending_command_lines_;
    ScreenInfo screen_info_;
};
