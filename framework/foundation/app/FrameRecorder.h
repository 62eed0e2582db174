#pragma once

#include <memory>
#include <string>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/io/ZipArchiveWriter.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/platform/display/Surface.h"
#include "framework/platform/text/WString.h"

namespace foundation {

class Canvas;

// A developer aid: with a picture at the trigger path when a program starts,
// every full-screen frame goes into a zip archive in \Temp as a 16-bit BMP,
// with that picture drawn where the pen touches, and the program's clock
// steps a fixed time per frame so the frames play back at a steady rate.
// Recording is decided once at start-up and lasts for the whole run.
class FrameRecorder {
public:
    // A recorder when "/Temp/OstrelRecordPicture.bmp" is a readable 16-bit
    // BMP; it then creates "/Temp/<program file name>.zip", replacing any old
    // one. Null otherwise: no archive and the normal clock.
    static std::unique_ptr<FrameRecorder> start_if_triggered();

    // Records to a new archive at the device path, drawing the picture at
    // the pen (none is drawn without one). The picture's height is its
    // natural size.
    FrameRecorder(std::unique_ptr<platform::Surface> pointer_picture, WStringView archive_path);
    // Closes the archive.
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    // The pen: a press makes the picture grow toward one and a half times its
    // size; a release hides it.
    void pointer_pressed(int x, int y);
    void pointer_moved(int x, int y);
    void pointer_released(int x, int y);

    // Stores one frame: draws the pointer picture into the back buffer
    // through the canvas while the pen is down, then writes the whole back
    // buffer as the next entry. A failed write is not reported; the frame
    // number moves on all the same.
    void record(const Canvas& back_buffer_canvas, const platform::Surface& back_buffer);

    // Seconds each recorded frame advances the program's animations.
    static double frame_dt() { return 0.04; }
    // A pointer event's time while recording: the message time slowed to the
    // recorded pace.
    static int scale_time(int ms) { return static_cast<int>(ms * 0.16); }
    // The entry of a frame: at least five digits, zero-padded, then ".bmp".
    static std::string entry_name(int frame);

    // Frames recorded so far.
    int frame_count() const { return frame_count_; }

private:
    void draw_pointer(const Canvas& canvas);

    ZipArchiveWriter archive_;
    std::unique_ptr<platform::Surface> picture_;
    int natural_size_{0};
    int peak_size_{0};
    AlphaOp key_copy_{0};
    int frame_count_{0};
    Point pen_;
    bool pressed_{false};
    int size_{0};
    int target_size_{0};
};

}  // namespace foundation
