#include "framework/platform/display/sdl/SdlScreenWindow.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "framework/platform/display/sdl/WindowManager.h"
#include "framework/platform/text/Unicode.h"

namespace platform {

namespace {

constexpr const char* kHeadlessHint = "; without a screen, run with OSTREL_DISPLAY=headless";

// SDL picks its offscreen or dummy driver when no display server answers;
// a window there would run invisibly, so it counts as no display.
bool is_invisible_driver(const char* driver) {
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

std::unique_ptr<ScreenWindow> fail(std::string& error, const std::string& what) {
    error = what + kHeadlessHint;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

}  // namespace

int virtual_key_of_sdl(int key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return kVkA + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return kVk0 + (key - SDLK_0);
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return kVkNumpad0 + 1 + (key - SDLK_KP_1);
    }
    if (key >= SDLK_F1 && key <= SDLK_F9) {
        return kVkF1 + (key - SDLK_F1);
    }
    switch (key) {
        case SDLK_BACKSPACE:
            return kVkBack;
        case SDLK_TAB:
            return kVkTab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return kVkReturn;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return kVkShift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return kVkControl;
        case SDLK_LALT:
        case SDLK_RALT:
            return kVkMenu;
        case SDLK_ESCAPE:
            return kVkEscape;
        case SDLK_SPACE:
            return kVkSpace;
        case SDLK_PAGEUP:
            return kVkPrior;
        case SDLK_PAGEDOWN:
            return kVkNext;
        case SDLK_END:
            return kVkEnd;
        case SDLK_HOME:
            return kVkHome;
        case SDLK_LEFT:
            return kVkLeft;
        case SDLK_UP:
            return kVkUp;
        case SDLK_RIGHT:
            return kVkRight;
        case SDLK_DOWN:
            return kVkDown;
        case SDLK_INSERT:
            return kVkInsert;
        case SDLK_DELETE:
            return kVkDelete;
        case SDLK_APPLICATION:
            return kVkApps;
        case SDLK_KP_0:
            return kVkNumpad0;
        case SDLK_KP_MULTIPLY:
            return kVkMultiply;
        case SDLK_KP_PLUS:
            return kVkAdd;
        case SDLK_KP_MINUS:
            return kVkSubtract;
        case SDLK_KP_PERIOD:
            return kVkDecimal;
        case SDLK_KP_DIVIDE:
            return kVkDivide;
        default:
            return 0;
    }
}

std::unique_ptr<ScreenWindow> create_sdl_screen_window(const ScreenConfig& config,
                                                       std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a display: ") + SDL_GetError() + kHeadlessHint;
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (is_invisible_driver(driver)) {
        return fail(error, std::string("no display available (SDL chose its \"") +
                               (driver ? driver : "?") + "\" video driver)");
    }
    // Made hidden, so that a window manager never sees it of another size
    // than the screen's, and resizable, so that SDL never raises it when the
    // screen turns: its size is held by its hints instead (see
    // hold_window_size), or by SDL where that cannot be.
    SDL_Window* window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         config.width, config.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        return fail(error, std::string("cannot create a window: ") + SDL_GetError());
    }
    if (!hold_window_size(window, config.width, config.height)) {
        SDL_SetWindowResizable(window, SDL_FALSE);
    }
    SDL_ShowWindow(window);
    // The program draws every pixel itself: presenting is one copy of a
    // small frame, which SDL's software renderer does into the window's own
    // shared-memory picture without a GPU driver (a software OpenGL, as on a
    // virtual display, wakes a thread per core on every present). The
    // environment's SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still
    // choose.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     config.width, config.height)
                 : nullptr;
    if (!texture) {
        const std::string why = SDL_GetError();
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_DestroyWindow(window);
        return fail(error, "cannot draw into the window: " + why);
    }
    SDL_RenderSetLogicalSize(renderer, config.width, config.height);
    SDL_StartTextInput();
    return std::make_unique<SdlScreenWindow>(window, renderer, texture, config.width,
                                             config.height);
}

SdlScreenWindow::SdlScreenWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture,
                                 int width, int height)
    : window_(window),
      renderer_(renderer),
      texture_(texture),
      width_(width),
      height_(height),
      wake_event_(SDL_RegisterEvents(1)) {}

SdlScreenWindow::~SdlScreenWindow() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    // All of SDL goes with the window: its session-bus connection is only
    // released by a full shutdown.
    SDL_Quit();
}

void SdlScreenWindow::present(const Surface& frame) {
    SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.pitch);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlScreenWindow::set_title(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

// A texture of the new size first, so that a failure leaves the window as
// it was.
bool SdlScreenWindow::resize(int width, int height) {
    if (width == width_ && height == height_) {
        return true;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
        return false;
    }
    SDL_DestroyTexture(texture_);
    texture_ = texture;
    width_ = width;
    height_ = height;
    // Centred again, as at the start, so that the turned window stays on
    // the host's screen. Nothing raises it: a window that another covers
    // stays covered.
    hold_window_size(window_, width, height);
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_RenderSetLogicalSize(renderer_, width, height);
    return true;
}

void SdlScreenWindow::raise() {
    if (hidden_) {
        hidden_ = false;
        SDL_ShowWindow(window_);
    }
    if (iconified_) {
        iconified_ = false;
        SDL_RestoreWindow(window_);
    }
    SDL_RaiseWindow(window_);
    // A window manager gives the raised window the focus; without one it
    // takes the focus itself.
    if (!window_manager_runs(window_)) {
        SDL_SetWindowInputFocus(window_);
    }
    drop_focus_reports();
}

// Where a window manager runs it gives the focus to a window it chooses;
// without one the focus would stay nowhere, and keys with it.
void SdlScreenWindow::take_focus() {
    if (hidden_ || iconified_ || window_manager_runs(window_)) {
        return;
    }
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
    drop_focus_reports();
}

// Raising and minimising tell the program of its activation themselves. The
// host's reports of focus changes from before (the focus the window had when
// it was hidden, say) would come after that and contradict it: every report
// the host owes so far is read in and the focus changes among them dropped.
void SdlScreenWindow::drop_focus_reports() {
    wait_for_host(window_);
    SDL_PumpEvents();
    std::vector<SDL_Event> kept;
    SDL_Event events[32];
    int count = 0;
    while ((count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT)) >
           0) {
        for (int i = 0; i < count; ++i) {
            const uint8_t what = events[i].window.event;
            if (what != SDL_WINDOWEVENT_FOCUS_GAINED && what != SDL_WINDOWEVENT_FOCUS_LOST) {
                kept.push_back(events[i]);
            }
        }
    }
    SDL_PeepEvents(kept.data(), static_cast<int>(kept.size()), SDL_ADDEVENT, 0, 0);
}

// A window manager gives a clicked window the focus. Without one the window
// takes it itself: a window uncovered by the end of the one in front would
// otherwise never be active again, and taps on it would draw nothing.
void SdlScreenWindow::focus_on_click() {
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) && !window_manager_runs(window_)) {
        SDL_RaiseWindow(window_);
        SDL_SetWindowInputFocus(window_);
    }
}

// Without a window manager nothing would ever give an iconified window
// back: it is hidden instead.
void SdlScreenWindow::minimize() {
    if (window_manager_runs(window_)) {
        iconified_ = true;
        SDL_MinimizeWindow(window_);
    } else {
        hidden_ = true;
        SDL_HideWindow(window_);
    }
    drop_focus_reports();
}

void SdlScreenWindow::show_message(const std::string& caption, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(),
                                 window_) != 0) {
        ScreenWindow::show_message(caption, text);
    }
}

void SdlScreenWindow::wake() {
    SDL_Event event{};
    event.type = wake_event_;
    SDL_PushEvent(&event);
}

void SdlScreenWindow::pump_events(HostEventSink& sink, int timeout_ms) {
    SDL_Event event;
    // A wake is an event of its own kind: one pushed before the wait began
    // stays queued and ends the wait at once.
    if (timeout_ms != 0 &&
        (timeout_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms))) {
        handle(event, sink);
    }
    while (SDL_PollEvent(&event)) {
        handle(event, sink);
    }
}

void SdlScreenWindow::lose_pointer(HostEventSink& sink) {
    if (pressed_) {
        pressed_ = false;
        SDL_CaptureMouse(SDL_FALSE);
        sink.on_pointer_lost();
    }
}

void SdlScreenWindow::handle_window(uint8_t what, HostEventSink& sink) {
    switch (what) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            sink.on_activate(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            lose_pointer(sink);
            sink.on_activate(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            sink.on_close();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // The window manager gave it back (its task bar, say).
            iconified_ = false;
            sink.on_expose();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            sink.on_expose();
            break;
        default:
            break;
    }
}

void SdlScreenWindow::handle(const SDL_Event& event, HostEventSink& sink) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            sink.on_pointer_move(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                focus_on_click();
                pressed_ = true;
                // Keep receiving the pointer outside the window until release.
                SDL_CaptureMouse(SDL_TRUE);
                sink.on_pointer_down(event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && pressed_) {
                pressed_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                sink.on_pointer_up(event.button.x, event.button.y);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const int vk = virtual_key_of_sdl(event.key.keysym.sym)) {
                sink.on_key(vk, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            }
            break;
        case SDL_TEXTINPUT:
            for (const char16_t unit : utf8_to_utf16(event.text.text)) {
                sink.on_char(unit);
            }
            break;
        case SDL_WINDOWEVENT:
            handle_window(event.window.event, sink);
            break;
        case SDL_QUIT:
            sink.on_close();
            break;
        default:
            break;
    }
}

}  // namespace platform
