#pragma once

#include <cstdint>

namespace foundation {

// The rest a program takes while something it started has the screen
// (Application::suspend): nothing is ticked or drawn until the user reaches
// the window again or it is activated. The frame the screen keeps meanwhile
// is the one after what suspended it: frames are still drawn until the
// application is at rest (the tapped icon let go, a closing panel gone), a
// second at most. A rest for starts that have all ended can end too: when
// none of them brought a window to the front, nothing else would end it.
class Suspension {
public:
    // The program rests from now (the clock's milliseconds), for what it
    // starts from now on.
    void begin(uint64_t now);
    void end() { resting_ = settling_ = false; }
    bool resting() const { return resting_; }
    // Whether frames are drawn: not resting, or not yet at rest.
    bool draws() const { return !resting_ || settling_; }
    // After a frame: at_rest when the application wants no more; the frames
    // owed end then, or once the most time for them is over.
    void frame_drawn(bool at_rest, uint64_t now);
    // Whether the rest is for starts that are all over: at least one was
    // made since it began, and none of them still runs.
    bool starts_over() const;

private:
    static constexpr uint64_t kMostSettlingMs = 1000;

    bool resting_{false};
    bool settling_{false};
    uint64_t settling_end_{0};
    uint64_t starts_mark_{0};
};

}  // namespace foundation
