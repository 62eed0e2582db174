#pragma once

#include <cstddef>

#include "framework/foundation/core/Point.h"

namespace foundation {
class Application;
class Canvas;
}  // namespace foundation

// The heap allocations of a built screen's frames, by what the user does
// meanwhile; each is summed over its frames. The goal is 0 everywhere: a
// resident program must not allocate while it only shows what it has.
struct FrameAllocations {
    size_t settling{0};  // after the first frames: transitions and fades end
    size_t resting{0};   // nothing moves
    size_t press{0};     // a finger held on a row, then the stroke cancelled
    size_t drag{0};      // the list dragged both ways, let go moving: fling and spring-back
    int frames{0};       // the frames counted, all kinds together

    size_t total() const { return settling + resting + press + drag; }
};

// Runs an application's frames as its run loop does (tick, then paint the
// whole screen, 20 a second) with the user's input in between, and counts
// what they allocate on the calling thread. Lives in tests/support and is
// compiled into the frame allocation benchmark too, so that both run the
// same frames.
class FrameAllocationProbe {
public:
    // Frames left uncounted after a screen is shown: it builds and lays out
    // its rows and renders its glyphs in them.
    static constexpr int kBuildFrames = 2;

    FrameAllocationProbe(foundation::Application& app, foundation::Canvas& screen)
        : app_(app), screen_(screen) {}

    // The frames of the screen on top now: kBuildFrames uncounted, then
    // counted: the rest of its transition, rest, a press at list_point held
    // and cancelled, and a drag from there. The screen stays as it was.
    FrameAllocations measure(foundation::Point list_point);

    // Runs frames without counting (the screen settles).
    void run(int frames);

private:
    size_t counted_frames(int frames);
    size_t press(foundation::Point at);
    size_t drag(foundation::Point from);
    void pointer_button(foundation::Point at, bool pressed, bool cancelled);
    void pointer_move(foundation::Point at);

    foundation::Application& app_;
    foundation::Canvas& screen_;
    int time_ms_{0};
    int counted_{0};
};
