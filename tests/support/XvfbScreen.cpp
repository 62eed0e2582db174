/*
 * Starts a private Xvfb server through Subprocess, connects to it with Xlib, and reports what its
 * screen shows: which titled top-level windows are viewable, their stacking order, which one has
 * focus, and the pixels over one of them. Lookups go through top_level, which lists the root's
 * children bottom first, and title_of, which gives a title only for viewable windows; find picks
 * the topmost match. The test can also make one window of its own, raise and focus it, hide it,
 * send synthetic clicks, and grab the server to freeze other clients. Every path checks display_
 * or a found window, so a server that never came up leaves them inert.
 */
#include "tests/support/XvfbScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// How far right a colour mask's lowest bit lies.
int shift_of(unsigned long mask) {
    // For 0xFF0000 this gives 16; a zero mask gives 0.
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Eight bits of a channel of an X pixel.
unsigned channel(unsigned long pixel, unsigned long mask) {
    const unsigned long value = (pixel & mask) >> shift_of(mask);
    // Scales the channel's field to 0..255. A 5-bit field (top 31) holding 16 gives 16 * 255 / 31
    // = 131, an 8-bit field passes unchanged, and a zero mask avoids dividing by zero.
    const unsigned long top = mask >> shift_of(mask);
    return static_cast<unsigned>(top == 255 ? value : value * 255 / (top ? top : 1));
}

// Windows come and go while the test looks (a program ending): a request
// about one that is gone fails, instead of ending the test.
int ignore_error(Display*, XErrorEvent*) {
    // Xlib's default handler ends the process. Returning 0 drops the error instead, and calls such
    // as XGetWindowAttributes then just report failure.
    return 0;
}

}  // namespace

XvfbScreen::XvfbScreen() {
    // Without Xvfb, display_ stays null and running() is false.
    if (!std::filesystem::exists(kXvfb)) {
        return;
    }
    // Xvfb picks a free display number and writes it to standard output, so
    // that tests running side by side never meet on one server.
    server_ = std::make_unique<Subprocess>(std::vector<std::string>{
        kXvfb, "-displayfd", "1", "-screen", "0", "640x800x24", "-nolisten", "tcp"});
    // Waits up to 20 s for a complete first line, since a partial one could give a wrong display
    // number.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server_->output().find('\n') == std::string::npos &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string& out = server_->output();
    const size_t end_of_line = out.find('\n');
    if (end_of_line == std::string::npos) {
        return;
    }
    // The line is the bare number, for example "1", so name_ becomes ":1".
    name_ = ":" + out.substr(0, end_of_line);
    // Installed before connecting, so even the first request about a vanished window does not end
    // the test.
    XSetErrorHandler(ignore_error);
    display_ = XOpenDisplay(name_.c_str());
}

XvfbScreen::~XvfbScreen() {
    if (display_) {
        // The connection closes here, before server_ is destroyed after this body and kills Xvfb.
        XCloseDisplay(display_);
    }
}

std::vector<unsigned long> XvfbScreen::top_level() {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> windows;
    if (display_ &&
        XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        // XQueryTree lists the children in stacking order, bottom-most first.
        windows.assign(children, children + count);
    }
    if (children) {
        XFree(children);
    }
    return windows;
}

// The title of a window on the screen; empty for one that is not.
std::string XvfbScreen::title_of(unsigned long window) {
    XWindowAttributes attributes;
    char* name = nullptr;
    std::string title;
    // An unmapped window, or one that no longer exists, gives an empty title.
    if (XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable &&
        XFetchName(display_, window, &name) && name) {
        title = name;
    }
    if (name) {
        XFree(name);
    }
    return title;
}

unsigned long XvfbScreen::find(const std::string& title) {
    const std::vector<unsigned long> windows = top_level();
    // Top to bottom: the topmost window of that title is the answer.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (title_of(*window) == title) {
            return *window;
        }
    }
    return 0;
}

std::vector<std::string> XvfbScreen::stacking() {
    std::vector<std::string> titles;
    const std::vector<unsigned long> windows = top_level();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (std::string title = title_of(*window); !title.empty()) {
            titles.push_back(std::move(title));
        }
    }
    return titles;
}

std::string XvfbScreen::focused() {
    Window focus = 0;
    int revert = 0;
    // None and PointerRoot are not windows, so they have no title.
    if (!display_ || !XGetInputFocus(display_, &focus, &revert) || focus == None ||
        focus == PointerRoot) {
        return {};
    }
    // The focus may lie on a window inside the top-level one.
    const Window root_window = DefaultRootWindow(display_);
    // Climbs from the focus window to the root's child that holds it; focus on the root itself
    // gives an empty title.
    for (Window at = focus; at && at != root_window;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // A failure here means a window vanished while climbing.
        if (!XQueryTree(display_, at, &root, &parent, &children, &count)) {
            return {};
        }
        if (children) {
            XFree(children);
        }
        if (parent == root_window) {
            return title_of(at);
        }
        at = parent;
    }
    return {};
}

bool XvfbScreen::shows(const std::string& title) {
    return display_ && find(title) != 0;
}

bool XvfbScreen::click(const std::string& title, int x, int y) {
    const Window window = display_ ? find(title) : 0;
    if (!window) {
        return false;
    }
    const auto send = [&](int type, long mask, unsigned state) {
        XEvent event{};
        // The motion and button events share their leading fields.
        XButtonEvent& e = event.xbutton;
        e.type = type;
        // Marks the event as synthetic. The same x and y serve as both window and root
        // coordinates.
        e.send_event = True;
        e.display = display_;
        e.window = window;
        e.root = DefaultRootWindow(display_);
        e.time = CurrentTime;
        e.x = e.x_root = x;
        e.y = e.y_root = y;
        e.state = state;
        e.same_screen = True;
        if (type != MotionNotify) {
            e.button = Button1;
        } else {
            event.xmotion.is_hint = NotifyNormal;
            event.xmotion.same_screen = True;
        }
        // With propagate True, a window that selects none of the mask passes the event up to the
        // nearest ancestor that does.
        XSendEvent(display_, window, True, mask, &event);
    };
    send(MotionNotify, PointerMotionMask, 0);
    send(ButtonPress, ButtonPressMask, 0);
    // The release carries Button1Mask in its state because the button was down just before it, as
    // a real release would report.
    send(ButtonRelease, ButtonReleaseMask, Button1Mask);
    // Flushing sends the three events without waiting for the server to handle them.
    XFlush(display_);
    return true;
}

void XvfbScreen::open_window(const std::string& title, int width, int height) {
    // There is only one window of the test's own, so a second call is ignored.
    if (!display_ || own_window_) {
        return;
    }
    const int screen = DefaultScreen(display_);
    // Centred: on the 640x800 screen, a 240x320 window sits at (200, 240).
    own_window_ = XCreateSimpleWindow(
        display_, DefaultRootWindow(display_), (DisplayWidth(display_, screen) - width) / 2,
        (DisplayHeight(display_, screen) - height) / 2, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, BlackPixel(display_, screen),
        WhitePixel(display_, screen));
    XStoreName(display_, own_window_, title.c_str());
    XSync(display_, False);
}

void XvfbScreen::show_on_top() {
    if (!own_window_) {
        return;
    }
    // The sync after mapping matters: X refuses the focus to a window that is not yet viewable.
    XMapRaised(display_, own_window_);
    XSync(display_, False);
    XSetInputFocus(display_, own_window_, RevertToNone, CurrentTime);
    XSync(display_, False);
}

void XvfbScreen::hide() {
    if (own_window_) {
        XUnmapWindow(display_, own_window_);
        XSync(display_, False);
    }
}

void XvfbScreen::hold_server() {
    if (display_) {
        // While held, other clients' requests queue; XSync makes sure the grab is in effect before
        // returning.
        XGrabServer(display_);
        XSync(display_, False);
    }
}

void XvfbScreen::let_go_of_server() {
    if (display_) {
        XUngrabServer(display_);
        XSync(display_, False);
    }
}

std::unique_ptr<platform::Surface> XvfbScreen::window_pixels(const std::string& title) {
    const Window window = display_ ? find(title) : 0;
    XWindowAttributes attributes;
    if (!window || !XGetWindowAttributes(display_, window, &attributes)) {
        return nullptr;
    }
    const Window root = DefaultRootWindow(display_);
    int x = 0;
    int y = 0;
    Window child = 0;
    // Finds the window's origin in root coordinates. The image is then taken from the root, so
    // whatever covers the window is captured too.
    XTranslateCoordinates(display_, window, root, 0, 0, &x, &y, &child);
    const int screen = DefaultScreen(display_);
    // XGetImage on the root needs the rectangle inside the screen, so a window partly off the
    // screen gives null.
    if (x < 0 || y < 0 || x + attributes.width > DisplayWidth(display_, screen) ||
        y + attributes.height > DisplayHeight(display_, screen)) {
        return nullptr;
    }
    XImage* image = XGetImage(display_, root, x, y, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        return nullptr;
    }
    auto frame = platform::create_surface(attributes.width, attributes.height);
    for (int row = 0; frame && row < frame->height; ++row) {
        uint16_t* out = frame->row(row);
        for (int column = 0; column < frame->width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const unsigned r = channel(pixel, image->red_mask);
            const unsigned g = channel(pixel, image->green_mask);
            const unsigned b = channel(pixel, image->blue_mask);
            // Keeps the top 5, 6 and 5 bits: white (255, 255, 255) gives 0xFFFF and pure red gives
            // 0xF800.
            out[column] = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
        }
    }
    XDestroyImage(image);
    return frame;
}

bool same_pixels(const platform::Surface& a, const platform::Surface& b) {
    // Compares row by row through row(), covering only the width pixels of each row.
    if (a.width != b.width || a.height != b.height) {
        return false;
    }
    for (int y = 0; y < a.height; ++y) {
        if (!std::equal(a.row(y), a.row(y) + a.width, b.row(y))) {
            return false;
        }
    }
    return true;
}
