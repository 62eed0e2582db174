#pragma once

struct SDL_Window;

namespace platform {

// Whether a window manager runs on the window's screen, one that gives a
// clicked window the focus, iconifies windows and gives them back; true
// where that cannot be told (a display server other than X, where the
// compositor manages every window).
bool window_manager_runs(SDL_Window* window);

// Returns once the display server has handled every request made so far and
// sent the events they caused.
void wait_for_host(SDL_Window* window);

}  // namespace platform
