#pragma once

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Point.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/input/InputEvents.h"

// Runs a program's frames as its loop does, 50 ms of virtual time each (tick
// and paint), and flicks its lists as a finger does.
class FrameDriver {
public:
    static constexpr int kFrameMs = 50;

    FrameDriver(foundation::Application& app, foundation::RenderSurface& screen)
        : app_(app), screen_(screen) {}

    void frame() {
        app_.tick(kFrameMs / 1000.0);
        app_.paint(screen_);
        time_ms_ += kFrameMs;
    }

    // A quick flick across `middle`: the finger travels 240 pixels in 40 ms
    // and lets go. Downwards (direction 1) a list moves toward its first row.
    void flick(foundation::Point middle, int direction) {
        foundation::Point at = middle;
        at.y -= direction * 120;
        app_.on_pointer_button(foundation::PointerEvent{at.x, at.y, time_ms_, 0, true, false});
        for (int i = 0; i < 4; ++i) {
            time_ms_ += 10;
            at.y += direction * 60;
            app_.on_pointer_move(foundation::PointerEvent{at.x, at.y, time_ms_, 0, false, false});
        }
        app_.on_pointer_button(foundation::PointerEvent{at.x, at.y, time_ms_, 0, false, false});
    }

private:
    foundation::Application& app_;
    foundation::RenderSurface& screen_;
    int time_ms_{0};
};
