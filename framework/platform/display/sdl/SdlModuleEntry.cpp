#include <type_traits>

#include "framework/platform/display/DisplayModule.h"
#include "framework/platform/display/sdl/SdlScreenWindow.h"

// The SDL module's one exported function; DisplayModule finds it by name.
extern "C" platform::ScreenWindow* ostrel_display_sdl_create(const platform::ScreenConfig* config,
                                                             std::string* error) {
    return platform::create_sdl_screen_window(*config, *error).release();
}

static_assert(std::is_same_v<decltype(&ostrel_display_sdl_create), platform::ModuleWindowCreate>);
