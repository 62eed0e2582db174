#pragma once

#include <optional>

#include "framework/foundation/core/Size.h"
#include "framework/platform/display/Surface.h"
#include "framework/platform/ipc/WindowEntry.h"

namespace foundation {

class FormNode;
class RenderSurface;

// The picture of the screen that a popup lies over (the snapshot behind the
// popups): the frame that the window in front shows, or the program's own
// last frame. When it was another program's window, the picture follows the
// screen: once the screen turned, that window's turned frame is taken again
// as soon as it shares one of the turned size, for as long as the popup it
// was taken for stays on top.
class CapturedScreen {
public:
    // Takes the picture into snapshot at size: the frame of the window in
    // front when that is another than own (this program's window, or
    // null), else own_frame (null: nothing was shown). popup is the form on
    // top that it is taken for.
    void take(RenderSurface& snapshot, Size size, const platform::WindowEntry* own,
              const platform::Surface* own_frame, const FormNode* popup);
    // The screen turned: the picture is to be taken again from the window
    // it came from.
    void screen_turned() { retake_pending_ = source_.has_value(); }
    // Takes the picture again when that is pending, the popup it was taken
    // for is on top and its window shares a frame of the size; true when it
    // did.
    bool retake(RenderSurface& snapshot, Size size, const FormNode* top);
    // Whether the picture waits for its window's turned frame.
    bool retake_pending() const { return retake_pending_; }

private:
    std::optional<platform::WindowEntry> source_;
    const FormNode* popup_{nullptr};
    bool retake_pending_{false};
};

}  // namespace foundation
