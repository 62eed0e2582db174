#pragma once

#include <cstdint>
#include <memory>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/platform/display/ScreenWindow.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

class Canvas;

// Windowed mode's picture of the screen: the program's usable area framed by
// the phone's own strips, the task bar at the top and, at the bottom, the
// soft-key menu bar or the input panel while that is raised. It keeps the
// screen's geometry, the strips' state and the user's preference for the
// input panel, which the registry keeps for later starts.
class WindowedFrame {
public:
    // Reads the preference for the input panel.
    WindowedFrame();

    // The screen the frame covers: the strips take their size from its
    // scale, and the picture of the whole screen is made.
    void open(const ScreenInfo& screen);
    const ScreenInfo& screen() const { return screen_; }
    // A new geometry of the screen; false when it is the one kept. A new
    // size makes a new picture of the whole screen.
    bool change_screen(const ScreenInfo& screen);

    void set_task_bar_shown(bool shown) { task_bar_shown_ = shown; }
    bool menu_bar_visible() const { return menu_bar_visible_; }
    void set_menu_bar_visible(bool visible) { menu_bar_visible_ = visible; }
    int menu_bar_height() const { return menu_bar_height_; }
    // The program's part of the screen, between the strips.
    ScreenInfo usable_area() const;

    bool input_panel_shown() const { return input_panel_shown_; }
    // True when it changed.
    bool set_input_panel(bool shown);
    int input_panel_height() const;
    // The user left the input panel raised the last time it was remembered.
    bool input_panel_preferred() const { return input_panel_preference_ == 1; }
    // The input panel's state becomes the preference, kept in the registry.
    void remember_input_panel();

    // The surface the program paints into: the size of the area's usable
    // part, made anew when that changed; null when it cannot be made.
    platform::Surface* usable_surface(const ScreenInfo& area);
    // Shows the usable part at the area's place, framed by the strips.
    void present(platform::ScreenWindow& screen, const platform::Surface& usable,
                 const ScreenInfo& area);
    // The picture of the whole screen last shown; null before open.
    const platform::Surface* picture() const { return picture_.get(); }
    // Whether a picture was shown since open; until then it is all black.
    bool shown() const { return shown_; }

private:
    void draw_strips(Canvas& canvas) const;

    ScreenInfo screen_;
    bool task_bar_shown_{true};
    bool menu_bar_visible_{true};
    int menu_bar_height_{0};
    bool input_panel_shown_{false};
    uint32_t input_panel_preference_{0};
    std::unique_ptr<platform::Surface> usable_;
    std::unique_ptr<platform::Surface> picture_;
    bool shown_{false};
};

}  // namespace foundation
