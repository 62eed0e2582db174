#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/platform/display/ScreenWindow.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

// A real window of the screen's size, showing frames through an RGB565
// streaming texture.
class SdlScreenWindow : public ScreenWindow {
public:
    SdlScreenWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, int width,
                    int height);
    ~SdlScreenWindow() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void present(const Surface& frame) override;
    void pump_events(HostEventSink& sink, int timeout_ms) override;
    void wake() override;
    void set_title(const std::string& title) override;
    bool resize(int width, int height) override;
    void raise() override;
    void minimize() override;
    void take_focus() override;
    void show_message(const std::string& caption, const std::string& text) override;

private:
    void handle(const SDL_Event& event, HostEventSink& sink);
    void handle_window(uint8_t what, HostEventSink& sink);
    void lose_pointer(HostEventSink& sink);
    void focus_on_click();
    void drop_focus_reports();

    SDL_Window* window_{nullptr};
    SDL_Renderer* renderer_{nullptr};
    SDL_Texture* texture_{nullptr};
    int width_{0};
    int height_{0};
    bool pressed_{false};
    // How minimize took the window off the screen, so that raise undoes it.
    bool hidden_{false};
    bool iconified_{false};
    uint32_t wake_event_{0};
};

std::unique_ptr<ScreenWindow> create_sdl_screen_window(const ScreenConfig& config,
                                                       std::string& error);

// The phone's virtual-key code of a host key; 0 for keys the phone has not.
int virtual_key_of_sdl(int sdl_keycode);

}  // namespace platform
