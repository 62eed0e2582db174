/*
 * Checks how the display backend is chosen from OSTREL_DISPLAY, that the headless window keeps its
 * own copy of the last frame presented, that an SDL window without DISPLAY or WAYLAND_DISPLAY
 * fails with a pointer to the headless backend, and how SDL key codes map to virtual keys.
 * ScopedEnv changes one environment variable for a scope, and its destructor puts the old value
 * back, so the tests do not leak settings into each other.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/platform/display/ScreenWindow.h"
#include "framework/platform/display/headless/HeadlessScreenWindow.h"
#include "framework/platform/display/sdl/SdlScreenWindow.h"

using namespace platform;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An old value that was set but empty is kept as empty, so it is unset on restore rather than
    // set back to empty.
    ~ScopedEnv() { old_.empty() ? unsetenv(name_) : setenv(name_, old_.c_str(), 1); }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* name_;
    std::string old_;
};

}  // namespace

TEST(DisplayBackends, ChosenByEnvironment) {
    std::string error;
    {
        // With the variable unset, the default backend is sdl.
        ScopedEnv env("OSTREL_DISPLAY", nullptr);
        ASSERT_TRUE(chosen_display_backend(error));
        EXPECT_STREQ(chosen_display_backend(error)->name, "sdl");
    }
    {
        ScopedEnv env("OSTREL_DISPLAY", "headless");
        EXPECT_STREQ(chosen_display_backend(error)->name, "headless");
    }
    // An unknown backend name gives null and an error naming the headless way out.
    ScopedEnv env("OSTREL_DISPLAY", "vga");
    EXPECT_EQ(chosen_display_backend(error), nullptr);
    EXPECT_NE(error.find("OSTREL_DISPLAY=headless"), std::string::npos) << error;
}

TEST(HeadlessScreenWindow, KeepsTheLastFrame) {
    std::string error;
    auto window = create_headless_screen_window({4, 3, "demo"}, error);
    ASSERT_TRUE(window) << error;
    auto& headless = static_cast<HeadlessScreenWindow&>(*window);
    EXPECT_EQ(headless.frames_presented(), 0);
    // Before anything is presented, the kept frame reads as zero.
    EXPECT_EQ(headless.last_frame().row(2)[3], 0);
    auto frame = create_surface(4, 3);
    frame->row(2)[3] = 0xF800;
    window->present(*frame);
    // Changing the caller's surface after present must leave the kept copy alone.
    frame->row(2)[3] = 0x001F;  // later changes do not reach the kept frame
    EXPECT_EQ(headless.frames_presented(), 1);
    EXPECT_EQ(headless.last_frame().row(2)[3], 0xF800);
    // A window of zero width is refused.
    EXPECT_FALSE(create_headless_screen_window({0, 3, ""}, error));
}

TEST(SdlScreenWindow, WithoutADisplayNamesTheHeadlessBackend) {
    // With both variables unset, SDL has no display to open.
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    std::string error;
    EXPECT_FALSE(create_sdl_screen_window({100, 100, "none"}, error));
    EXPECT_NE(error.find("OSTREL_DISPLAY=headless"), std::string::npos) << error;
}

TEST(SdlScreenWindow, HostKeysMapToThePhonesVirtualKeys) {
    struct Case {
        int sdl;
        int vk;
    };
    // Letters map to upper-case ASCII codes and digits to their ASCII codes, keypad digits to 96
    // through 105, and both Enter keys to 13; keys with no mapping, such as F10 and Caps Lock,
    // give 0.
    const Case cases[] = {
        {SDLK_a, 65},
        {SDLK_z, 90},
        {SDLK_0, 48},
        {SDLK_9, 57},
        {SDLK_KP_0, 96},
        {SDLK_KP_5, 101},
        {SDLK_KP_9, 105},
        {SDLK_F1, 112},
        {SDLK_F9, 120},
        {SDLK_ESCAPE, 27},
        {SDLK_BACKSPACE, 8},
        {SDLK_RETURN, 13},
        {SDLK_KP_ENTER, 13},
        {SDLK_LEFT, 37},
        {SDLK_DOWN, 40},
        {SDLK_RSHIFT, 16},
        {SDLK_KP_MULTIPLY, 106},
        {SDLK_KP_DIVIDE, 111},
        {SDLK_F10, 0},
        {SDLK_CAPSLOCK, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(virtual_key_of_sdl(c.sdl), c.vk) << c.sdl;
    }
}
