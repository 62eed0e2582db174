/*
 * Lists the display backends by name and picks the one named by OSTREL_DISPLAY; an unset or empty
 * variable means "sdl". The match is exact and case-sensitive, so "SDL" counts as unknown and
 * gives a null backend with the message.
 */
#include <cstdlib>
#include <cstring>

#include "framework/platform/display/DisplayModule.h"
#include "framework/platform/display/ScreenWindow.h"
#include "framework/platform/display/headless/HeadlessScreenWindow.h"

namespace platform {

namespace {

constexpr DisplayBackend kBackends[] = {
    {"sdl", &create_sdl_module_window},
    {"headless", &create_headless_screen_window},
};

}  // namespace

const DisplayBackend* display_backends(size_t& count) {
    count = std::size(kBackends);
    return kBackends;
}

const DisplayBackend* chosen_display_backend(std::string& error) {
    const char* wanted = std::getenv("OSTREL_DISPLAY");
    if (!wanted || !*wanted) {
        wanted = "sdl";
    }
    for (const DisplayBackend& backend : kBackends) {
        if (std::strcmp(backend.name, wanted) == 0) {
            return &backend;
        }
    }
    error = std::string("unknown display \"") + wanted +
            "\" in OSTREL_DISPLAY; use OSTREL_DISPLAY=sdl or OSTREL_DISPLAY=headless";
    return nullptr;
}

}  // namespace platform
