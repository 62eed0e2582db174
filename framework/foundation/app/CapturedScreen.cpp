#include "framework/foundation/app/CapturedScreen.h"

#include <memory>
#include <optional>

#include "framework/foundation/app/ScreenCapture.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/PresentedFrame.h"

namespace foundation {

using namespace platform;

void CapturedScreen::take(RenderSurface& snapshot, Size size, const WindowEntry* own,
                          const std::function<const Surface*()>& own_frame, Forms forms) {
    // The window in front is read once: the front may change at any time,
    // and a picture taken again later must come from the window this one did.
    const std::optional<WindowEntry> front = foreground_window();
    const std::unique_ptr<Surface> frame = frame_of_window_in_front(front, own);
    copy_screen_picture(snapshot, size, frame ? frame.get() : own_frame());
    source_ = frame ? front : std::nullopt;
    forms_ = forms;
    retake_pending_ = false;
}

bool CapturedScreen::retake(RenderSurface& snapshot, Size size, Forms forms) {
    if (!retake_pending_) {
        return false;
    }
    if (!source_ || forms != forms_) {
        retake_pending_ = false;
        return false;
    }
    // A frame of another size is the one from before the turn: the window
    // has not drawn itself turned yet. Nothing larger than the snapshot is
    // read at all.
    const std::unique_ptr<Surface> frame = read_presented_frame(*source_, size.width, size.height);
    if (!frame || frame->width != size.width || frame->height != size.height) {
        return false;
    }
    copy_screen_picture(snapshot, size, frame.get());
    retake_pending_ = false;
    return true;
}

}  // namespace foundation
