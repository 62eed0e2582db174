#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "framework/platform/display/Surface.h"
#include "framework/platform/ipc/WindowEntry.h"

namespace platform {

// The frame a top-level window last presented, shared with the device's
// other programs, so that one of them can lay itself over what the screen
// shows (a message's alert over the program in front). The frame lives in a
// file beside the window's socket in the run folder ("w-<pid>-<n>.frame",
// 0600 in the private run folder, so no other user can read it), made at
// the first frame and mapped into memory: presenting a frame copies it
// there, and nothing at all happens while nothing is drawn. A reader never
// takes part of one frame and part of the next: the writer counts up before
// and after each copy, and a reader copies again while the count moves.
class PresentedFrame {
public:
    // For the window whose socket is socket; nothing is made yet.
    explicit PresentedFrame(std::filesystem::path socket);
    // Removes the file.
    ~PresentedFrame();
    PresentedFrame(const PresentedFrame&) = delete;
    PresentedFrame& operator=(const PresentedFrame&) = delete;

    // Shares the frame as the window's picture now. A frame of another size
    // than the last gets a new file, put in place of the old one, so that a
    // reader's mapping of the old one stays whole. False when the file cannot
    // be made; then the window shares nothing until its size changes.
    bool publish(const Surface& frame);
    // The frame published last; null before the first.
    const Surface* last() const { return view_.get(); }

    // Where the frame of the window with that socket is shared.
    static std::filesystem::path path_for(const std::filesystem::path& socket);

private:
    bool map(int width, int height);
    void unmap();

    std::filesystem::path path_;
    uint8_t* memory_{nullptr};
    size_t size_{0};
    std::unique_ptr<Surface> view_;
    // The size that could not be shared, so that a failure is not retried
    // at every frame.
    int failed_width_{-1};
    int failed_height_{-1};
};

// The frame a window of the device's window table last presented, as its
// program shares it; null when it shares none, when the file is not a
// private frame of this user, or when its writer never let a whole copy be
// taken.
std::unique_ptr<Surface> read_presented_frame(const WindowEntry& window);

}  // namespace platform
