/*
 * Reads the screen and the platform type from the current device's profile, falling back to
 * defaults when a key is missing. The screen is read anew at each call; the platform type is read
 * once per process.
 */
#include "framework/foundation/app/ScreenInfo.h"

#include <mutex>
#include <utility>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"

namespace foundation {

ScreenInfo get_screen_info() {
    const auto& config = platform::Device::current().config();
    ScreenInfo info;
    info.width = static_cast<int>(config.get_int("screen_width", 480));
    info.height = static_cast<int>(config.get_int("screen_height", 640));
    info.dpi = static_cast<int>(config.get_int("dpi", 192));
    // The & 3 keeps any value within 0 to 3: 5 gives 1, and -1 gives 3.
    info.orientation = static_cast<int>(config.get_int("orientation", 0)) & 3;
    // The profile gives the screen upright; a quarter turn either way lays
    // it on its side.
    if (info.orientation % 2 == 1) {
        // For orientation 1 or 3 the default 480 by 640 becomes 640 by 480.
        std::swap(info.width, info.height);
    }
    info.usable_width = info.width;
    info.usable_height = info.height;
    // For example, 96 dpi gives 0, 192 gives 1, 300 gives 1 and 384 gives 2.
    info.dpi_scale = info.dpi >= 384 ? 2 : (info.dpi >= 192 ? 1 : 0);
    return info;
}

bool static_capability_is_smartphone() {
    static std::once_flag once;
    static bool smartphone = false;
    // Later calls return the first answer, even after the profile is reloaded; the default
    // "PocketPC" gives false.
    std::call_once(once, [] {
        const std::string type =
            platform::Device::current().config().get_string("platform_type", "PocketPC");
        const WString name = platform::utf8_to_utf16(type);
        log_stream() << "static_capability_is_smartphone=" << name << "\n";
        smartphone = to_lower(name) == u"smartphone";
    });
    return smartphone;
}

}  // namespace foundation
