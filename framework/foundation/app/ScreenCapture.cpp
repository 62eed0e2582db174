#include "framework/foundation/app/ScreenCapture.h"

#include <algorithm>
#include <optional>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/Raster.h"
#include "framework/platform/ipc/PresentedFrame.h"

namespace foundation {

using namespace platform;

std::unique_ptr<Surface> frame_of_window_in_front(const std::optional<WindowEntry>& front,
                                                  const WindowEntry* own) {
    if (!front || (own && front->id == own->id && front->pid == own->pid)) {
        return nullptr;
    }
    // A frame larger than the device's screen is none that it showed.
    const ScreenInfo screen = get_screen_info();
    return read_presented_frame(*front, screen.width, screen.height);
}

void copy_screen_picture(RenderSurface& snapshot, Size size, const Surface* picture) {
    const bool covered = picture && picture->width >= size.width && picture->height >= size.height;
    // Where nothing was shown the screen is black, as a new surface is: only
    // a snapshot kept from before is cleared.
    if (!snapshot.recreate(size) && !covered) {
        fill_rect(snapshot, {0, 0}, size, 0, 0, 0, 255);
    }
    if (picture) {
        const Size copied{std::min(size.width, picture->width),
                          std::min(size.height, picture->height)};
        blit(snapshot, {0, 0}, *picture, {0, 0}, copied, CopyOp());
    }
}

}  // namespace foundation
