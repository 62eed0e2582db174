#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/platform/display/Surface.h"
#include "tests/support/Subprocess.h"

struct _XDisplay;

// A virtual X server of the test's own, with no window manager, and what its
// screen shows where a program's window stands: the pixels read back from
// the server, as the user would see them (another window over it included).
class XvfbScreen {
public:
    // Starts Xvfb on a display number it picks itself; running() is false
    // when Xvfb is not installed or did not come up.
    XvfbScreen();
    ~XvfbScreen();
    XvfbScreen(const XvfbScreen&) = delete;
    XvfbScreen& operator=(const XvfbScreen&) = delete;

    bool running() const { return display_ != nullptr; }
    // "DISPLAY=:N" for the programs the test starts.
    std::string env() const { return "DISPLAY=" + name_; }

    // The screen's pixels (RGB565) over the top-level window of that title
    // while it is on the screen; null while it is not (hidden, or gone).
    std::unique_ptr<platform::Surface> window_pixels(const std::string& title);
    // Whether a top-level window of that title is on the screen.
    bool shows(const std::string& title);
    // The titles of the top-level windows on the screen, the topmost first.
    std::vector<std::string> stacking();
    // The title of the top-level window that has the input focus; empty
    // when none has.
    std::string focused();
    // A click of the pointer's first button at a point of that window, as
    // the X server would report it: the pointer comes, presses, releases.
    bool click(const std::string& title, int x, int y);

    // A window of the test's own, of that size in the middle of the screen
    // as the programs' windows are, standing in for another program's; not
    // shown until show_on_top.
    void open_window(const std::string& title, int width, int height);
    // Shows it on top of every window, with the input focus, as a program
    // brings its window to the front where no window manager runs; the
    // server has done so when this returns.
    void show_on_top();
    // Takes it off the screen, as a program minimises its window where no
    // window manager runs (the focus is on no window then).
    void hide();
    // While held, the server does what no other client asks of it: theirs
    // waits, in order, until it is let go. This test's own requests are
    // done at once.
    void hold_server();
    void let_go_of_server();

private:
    unsigned long find(const std::string& title);
    // The top-level windows, the bottom one first.
    std::vector<unsigned long> top_level();
    std::string title_of(unsigned long window);

    std::unique_ptr<Subprocess> server_;
    std::string name_;
    _XDisplay* display_{nullptr};
    unsigned long own_window_{0};
};

// Whether two frames hold the same pixels.
bool same_pixels(const platform::Surface& a, const platform::Surface& b);
