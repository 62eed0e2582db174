#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "framework/platform/display/Surface.h"
#include "framework/platform/ipc/UniqueFd.h"
#include "framework/platform/ipc/WindowEntry.h"

namespace platform {

// The frame a top-level window last presented, shared with the device's
// other programs, so that one of them can lay itself over what the screen
// shows (a message's alert over the program in front). The frame lives in a
// file beside the window's socket in the run folder ("w-<pid>-<n>.frame",
// 0600 in the private run folder, so no other user can read it), made at
// the first frame with its blocks taken on the disk: presenting a frame
// writes it there, and nothing at all happens while nothing is drawn. The
// file is written and read with calls that report their failures, never
// through a mapping, so that a full disk or a file that another process
// cuts short fails a call instead of faulting. A reader never takes part of
// one frame and part of the next: the writer counts up before and after
// each frame, and a reader copies again while the count moves.
class PresentedFrame {
public:
    // For the window whose socket is socket; nothing is made yet.
    explicit PresentedFrame(std::filesystem::path socket);
    // Removes the file.
    ~PresentedFrame();
    PresentedFrame(const PresentedFrame&) = delete;
    PresentedFrame& operator=(const PresentedFrame&) = delete;

    // Shares the frame as the window's picture now. A frame of another size
    // than the last gets a new file, filled in before it takes the old one's
    // place, so that a reader of the old one reads it whole. False when the
    // file cannot be made or written (a full disk); then the window shares
    // nothing, its old file gone, and frames of that size are not tried
    // again, each at its frame, until its size changes or publish_again.
    bool publish(const Surface& frame);
    // Tries a refused size once more (the disk may have room again).
    bool publish_again(const Surface& frame);
    // The last frame offered could not be shared.
    bool refused() const { return failed_width_ >= 0; }
    // The frame published last, read back from its file; null before the
    // first, after a failed one, or when the file no longer holds it whole.
    const Surface* last();

    // Where the frame of the window with that socket is shared.
    static std::filesystem::path path_for(const std::filesystem::path& socket);

private:
    bool make_file(const Surface& frame);
    void stop_sharing();

    std::filesystem::path path_;
    UniqueFd fd_;
    int width_{0};
    int height_{0};
    uint64_t sequence_{0};
    std::unique_ptr<Surface> last_;
    bool last_read_{false};
    // The size that could not be shared, so that a failure is not retried
    // at every frame; -1 while the last was shared.
    int failed_width_{-1};
    int failed_height_{-1};
};

// The frame a window of the device's window table last presented, as its
// program shares it; null when it shares none, when the file is not a
// private frame of this user, when the frame is larger than the device's
// screen (screen_width x screen_height, upright or turned), or when its
// writer never let a whole copy be taken.
std::unique_ptr<Surface> read_presented_frame(const WindowEntry& window, int screen_width,
                                              int screen_height);

// The frame in an open frame file, on the same terms; whoever owns the file.
std::unique_ptr<Surface> read_frame_file(int fd, int screen_width, int screen_height);

}  // namespace platform
