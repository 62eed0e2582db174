#pragma once

#include <memory>
#include <optional>

#include "framework/foundation/core/Size.h"
#include "framework/platform/display/Surface.h"
#include "framework/platform/ipc/WindowEntry.h"

namespace foundation {

class RenderSurface;

// The frame that front, the window in front, shows when it is another
// program's than own; null when front is own or none, or shares no frame of
// the device's screen.
std::unique_ptr<platform::Surface> frame_of_window_in_front(
    const std::optional<platform::WindowEntry>& front, const platform::WindowEntry* own);

// What the screen shows, into snapshot at size: picture (null: nothing was
// shown) over black where it does not reach.
void copy_screen_picture(RenderSurface& snapshot, Size size, const platform::Surface* picture);

}  // namespace foundation
