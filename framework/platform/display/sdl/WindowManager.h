#pragma once

struct SDL_Window;

namespace platform {

// Whether a window manager runs on the window's screen, one that gives a
// clicked window the focus, iconifies windows and gives them back; true
// where that cannot be told (a display server other than X, where the
// compositor manages every window).
bool window_manager_runs(SDL_Window* window);

// Holds the window at that size for the window manager (its least and
// largest size), so that the user cannot stretch the phone's screen. SDL
// does this itself for a window it made of a fixed size, but on X it then
// raises the window at every change of its size: a program turned while
// another covers it would come on top. This sets the size hints alone, and
// SDL, told the window is resizable, only resizes it. False on a display
// server other than X.
bool hold_window_size(SDL_Window* window, int width, int height);

// Returns once the display server has handled every request made so far and
// sent the events they caused.
void wait_for_host(SDL_Window* window);

}  // namespace platform
