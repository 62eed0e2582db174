#pragma once

#include <cstdint>
#include <vector>

#include "framework/platform/text/WString.h"
#include "framework/platform/window_messages/Message.h"

namespace foundation {

class GameBase;

// The main window's procedure: each message it handles goes to a handler of
// its own, which turns it into the application's input, frames and mode
// changes or the listener's notifications; all but WM_PAINT, WM_CLOSE and a
// WM_COPYDATA that carried a command line then go on to the default
// procedure. It keeps the pointer's capture and the command lines that
// second starts handed over until they are delivered.
class WindowProcedure {
public:
    explicit WindowProcedure(GameBase& game) : game_(game) {}

    intptr_t handle(platform::WindowHandle window, uint32_t message, uintptr_t wparam,
                    intptr_t lparam);

private:
    void on_create();
    void on_destroy();
    void on_activate(uintptr_t wparam);
    void on_paint();
    void on_close(platform::WindowHandle window);
    void on_setting_change(uintptr_t wparam);
    bool on_copy_data(intptr_t lparam);
    void on_command(uintptr_t wparam, intptr_t lparam);
    void on_help();
    void on_key(bool down, uintptr_t wparam, intptr_t lparam);
    void on_char(uintptr_t wparam, intptr_t lparam);
    void on_timer(uintptr_t timer);
    void on_mouse_move(intptr_t lparam);
    void on_button_down(intptr_t lparam);
    void on_button_up(intptr_t lparam);
    void on_capture_changed();
    void on_hot_key(uintptr_t wparam, intptr_t lparam);
    void on_other_instance();

    void release_capture();
    void log_key(const char* prefix, uintptr_t wparam, intptr_t lparam, int code);

    // The release position of a press whose capture ended without one.
    static constexpr int kPenUp = -1000000;

    GameBase& game_;
    bool captured_{false};
    int pen_x_{kPenUp};
    int pen_y_{kPenUp};
    std::vector<WString> pending_command_lines_;
};

}  // namespace foundation
