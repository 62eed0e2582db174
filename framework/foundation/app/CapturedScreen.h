#pragma once

#include <cstdint>
#include <functional>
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
// was taken for stays on top (no form was added or removed since).
class CapturedScreen {
public:
    // Which forms the stack holds: its top form (the popup a picture is
    // taken for, or none) and how many changes the stack has seen.
    struct Forms {
        const FormNode* top{nullptr};
        uint64_t changes{0};
        bool operator==(const Forms&) const = default;
    };

    // Takes the picture into snapshot at size: the frame of the window in
    // front when that is another than own (this program's window, or
    // null), else the one own_frame gives (null: nothing was shown), which
    // is asked for only then.
    void take(RenderSurface& snapshot, Size size, const platform::WindowEntry* own,
              const std::function<const platform::Surface*()>& own_frame, Forms forms);
    // The screen turned: the picture is to be taken again from the window
    // it came from while the popup it was taken for is on top; false when
    // it is not the picture behind the popup on top.
    bool screen_turned(Forms forms) {
        retake_pending_ = source_.has_value() && forms_.top && forms == forms_;
        return retake_pending_;
    }
    // Takes the picture again when that is pending, the popup it was taken
    // for is still on top and its window shares a frame of the size; true
    // when it did.
    bool retake(RenderSurface& snapshot, Size size, Forms forms);
    // Whether the picture waits for its window's turned frame.
    bool retake_pending() const { return retake_pending_; }

private:
    std::optional<platform::WindowEntry> source_;
    Forms forms_;
    bool retake_pending_{false};
};

}  // namespace foundation
