#pragma once

struct SDL_Window;

namespace platform {

// Whether a window manager runs on the window's screen, one that gives a
// clicked window the focus, iconifies windows and gives them back; true
// where that cannot be told (a display server other than X, where the
// compositor manages every window).
bool window_manager_runs(SDL_Window* window);

}  // namespace platform
