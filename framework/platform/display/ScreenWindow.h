#pragma once

#include <memory>
#include <string>

#include "framework/platform/display/HostEvents.h"
#include "framework/platform/display/Surface.h"

namespace platform {

// The host window that plays the phone's screen: it shows whole frames of
// the screen's size and reports the user's input.
class ScreenWindow {
public:
    virtual ~ScreenWindow() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // Shows a frame; its size is the screen's.
    virtual void present(const Surface& frame) = 0;
    // Waits up to timeout_ms (0: does not wait; negative: no limit) for host
    // events and hands each that arrived to the sink. GUI thread only.
    virtual void pump_events(HostEventSink& sink, int timeout_ms) = 0;
    // Makes a waiting pump_events return early, or the next one that waits
    // return at once; any thread.
    virtual void wake() = 0;
    virtual void set_title(const std::string& title) = 0;
    // The screen turned or changed its size: the window takes the new size
    // and the frames presented from then on are of it. False, keeping the
    // size, when the host cannot give it.
    virtual bool resize(int width, int height) = 0;
    // Brings the window in front of the host's other windows, showing it
    // again when it was minimised.
    virtual void raise() {}
    // Takes the window off the host's screen: iconified where a window
    // manager can give it back, hidden where none runs.
    virtual void minimize() {}
    // The window is the one in front of the phone's screen again (the one
    // above it left): it takes the host's input focus where no window
    // manager hands it over, as the phone's system gives it to the window
    // now in front. A hidden or iconified window is left as it is.
    virtual void take_focus() {}
    // Shows a message with a plain OK over the window and returns once the
    // user dismissed it. Without a screen to show it on, the message goes to
    // standard error, where a scripted run's caller reads it.
    virtual void show_message(const std::string& caption, const std::string& text);
};

// Writes "caption: text" to standard error: a message where no window can
// show it.
void print_message(const std::string& caption, const std::string& text);

struct ScreenConfig {
    int width{480};
    int height{640};
    std::string title;
};

// A display backend: a name and a create function that returns nothing, with
// a message, when it cannot run here.
struct DisplayBackend {
    const char* name;
    std::unique_ptr<ScreenWindow> (*create)(const ScreenConfig& config, std::string& error);
};

// The backends in order of preference: "sdl", then "headless".
const DisplayBackend* display_backends(size_t& count);
// The backend named by OSTREL_DISPLAY, else "sdl"; null with a message for
// an unknown name.
const DisplayBackend* chosen_display_backend(std::string& error);

}  // namespace platform
