/*
 * Switches the application between full screen in the screen's orientation and windowed mode, and
 * does nothing when no application exists.
 */
#include "shell/app/ScreenMode.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"

namespace panemo {

void reenter_fullscreen() {
    Application* app = Application::instance();
    if (app && !app->is_windowed()) {
        app->set_fullscreen(get_screen_info().orientation);
    }
}

void set_window_mode(bool windowed) {
    Application* app = Application::instance();
    // The early return on a matching mode means repeated calls neither hide the menu bar again nor
    // reapply full screen.
    if (!app || app->is_windowed() == windowed) {
        return;
    }
    if (windowed) {
        app->set_menu_bar_visible(false);
        app->set_windowed(true);
    } else {
        app->set_windowed(false);
        app->set_fullscreen(get_screen_info().orientation);
    }
}

bool is_windowed() {
    const Application* app = Application::instance();
    return app && app->is_windowed();
}

}  // namespace panemo
