#include "framework/platform/display/sdl/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace platform {

namespace {

// The window's X display and window; false on another display server.
bool x_window(SDL_Window* window, Display*& display, Window& x_window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    x_window = info.info.x11.window;
    return display != nullptr;
}

// The X display of the window; null on another display server.
Display* x_display(SDL_Window* window) {
    Display* display = nullptr;
    Window unused = 0;
    return x_window(window, display, unused) ? display : nullptr;
}

}  // namespace

bool window_manager_runs(SDL_Window* window) {
    Display* display = x_display(window);
    if (!display) {
        return true;
    }
    const int screen = DefaultScreen(display);
    // A window manager of today owns its screen's WM_Sn selection; an older
    // one at least names its check window on the root window.
    const std::string selection = "WM_S" + std::to_string(screen);
    if (XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None) {
        return true;
    }
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool named =
        XGetWindowProperty(display, RootWindow(display, screen), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && count == 1;
    if (data) {
        XFree(data);
    }
    return named;
}

bool hold_window_size(SDL_Window* window, int width, int height) {
    Display* display = nullptr;
    Window xwindow = 0;
    XSizeHints* hints = x_window(window, display, xwindow) ? XAllocSizeHints() : nullptr;
    if (!hints) {
        return false;
    }
    long supplied = 0;
    XGetWMNormalHints(display, xwindow, hints, &supplied);
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    hints->flags |= PMinSize | PMaxSize;
    XSetWMNormalHints(display, xwindow, hints);
    XFree(hints);
    XFlush(display);
    return true;
}

void wait_for_host(SDL_Window* window) {
    if (Display* display = x_display(window)) {
        XSync(display, False);
    }
}

}  // namespace platform
