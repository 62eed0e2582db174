#pragma once

#include <functional>
#include <utility>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/input/InputEvents.h"
#include "framework/skin/elements/vlist/VList.h"

// What a finger does to a kinetic list on a screen in process, through the
// application as the user's input comes: drags it and sees where its rows
// lie. `pass` lets the given milliseconds pass in the test's frames.
namespace list_strokes {

// The band (top, bottom) that the row bound to index covers on the screen;
// (0, 0) when the list has not made it.
inline std::pair<int, int> row_band(const skin::VList& list, int index) {
    int top = list.y + static_cast<int>(list.scroll_position());
    for (const auto& row : list.rows()) {
        const int shown = static_cast<int>(row.shown_height);
        if (row.node->index == index) {
            return {top, top + shown};
        }
        top += shown;
    }
    return {0, 0};
}

// The finger drags the list from near its foot up by most of its height,
// and holds still before it lets go, so that the list stops where the
// finger left it. `time_ms` is the input's clock, moved on by the stroke.
inline void drag_up(foundation::Application& app, const skin::VList& list, int& time_ms,
                    const std::function<void(int)>& pass) {
    constexpr int kSteps = 8;
    const int x = list.x + list.width / 2;
    int y = list.y + list.height - 10;
    app.on_pointer_button(foundation::PointerEvent{x, y, time_ms, 0, true, false});
    for (int step = 0; step < kSteps; ++step) {
        y -= (list.height - 20) / kSteps;
        time_ms += 20;
        app.on_pointer_move(foundation::PointerEvent{x, y, time_ms, 0, false, false});
        pass(20);
    }
    time_ms += 400;
    pass(400);
    app.on_pointer_move(foundation::PointerEvent{x, y, time_ms, 0, false, false});
    app.on_pointer_button(foundation::PointerEvent{x, y, time_ms, 0, false, false});
    pass(200);
}

// Drags the list up until its last row shows (at most a few strokes).
inline void drag_to_end(foundation::Application& app, const skin::VList& list, int& time_ms,
                        const std::function<void(int)>& pass) {
    for (int stroke = 0; stroke < 6 && list.count() > 0; ++stroke) {
        const auto [top, bottom] = row_band(list, list.count() - 1);
        if (top < bottom && bottom <= list.y + list.height) {
            return;
        }
        drag_up(app, list, time_ms, pass);
    }
}

}  // namespace list_strokes
