#pragma once

#include <memory>

#include "framework/foundation/core/Size.h"
#include "framework/platform/display/Surface.h"
#include "framework/platform/ipc/WindowEntry.h"

namespace foundation {

class RenderSurface;

// The frame that another program's window in front of own shows; null when
// own is in front, nothing is, or the one in front shares no frame of the
// device's screen.
std::unique_ptr<platform::Surface> frame_of_window_in_front(const platform::WindowEntry* own);

// What the screen shows, into snapshot at size: picture (null: nothing was
// shown) over black where it does not reach.
void copy_screen_picture(RenderSurface& snapshot, Size size, const platform::Surface* picture);

}  // namespace foundation
