/*
 * Recording is decided at start-up: the trigger BMP, if readable, becomes the pen picture. Each
 * recorded frame is then stored as a numbered BMP entry in a zip archive, with the picture drawn
 * over the frame where the pen is down. The pen calls only set the position and the target size,
 * and draw_pointer steps the drawn size toward that target once per recorded frame.
 */
#include "framework/foundation/app/FrameRecorder.h"

#include <cstdlib>

#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/io/File.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/pixel_ops/Raster.h"

namespace foundation {

namespace {

constexpr char16_t kTriggerPath[] = u"/Temp/OstrelRecordPicture";
// How far the drawn pointer size moves toward its target each frame.
constexpr int kSizeStep = 4;

}  // namespace

std::unique_ptr<FrameRecorder> FrameRecorder::start_if_triggered() {
    File trigger(WString(kTriggerPath) + u".bmp", 0);
    if (!trigger.is_open()) {
        return nullptr;
    }
    std::unique_ptr<platform::Surface> picture = read_bmp_565(trigger);
    if (!picture) {
        return nullptr;
    }
    // The archive goes into /Temp, named by expanding %app_name%.
    return std::make_unique<FrameRecorder>(std::move(picture),
                                           u"/Temp/" + expand_path(u"%app_name%.zip"));
}

FrameRecorder::FrameRecorder(std::unique_ptr<platform::Surface> pointer_picture,
                             WStringView archive_path)
    : archive_(archive_path),
      picture_(std::move(pointer_picture)),
      natural_size_(picture_ ? picture_->height : 0),
      peak_size_(static_cast<int>(natural_size_ * 3 * 0.5)) {}

FrameRecorder::~FrameRecorder() = default;

void FrameRecorder::pointer_pressed(int x, int y) {
    pen_ = {x, y};
    pressed_ = true;
    // The size moves only while a pressed frame is drawn, so growth starts from whatever size was
    // left at the last release.
    target_size_ = peak_size_;
}

void FrameRecorder::pointer_moved(int x, int y) {
    pen_ = {x, y};
}

void FrameRecorder::pointer_released(int x, int y) {
    pen_ = {x, y};
    pressed_ = false;
    target_size_ = 0;
}

void FrameRecorder::record(const Canvas& back_buffer_canvas, const platform::Surface& back_buffer) {
    if (pressed_ && picture_) {
        draw_pointer(back_buffer_canvas);
    }
    archive_.open_entry(entry_name(frame_count_));
    write_bmp_565(back_buffer, archive_);
    ++frame_count_;
}

std::string FrameRecorder::entry_name(int frame) {
    std::string digits = std::to_string(frame);
    // Frame 42 becomes "00042.bmp"; frame 123456 keeps all six digits.
    if (digits.size() < 5) {
        digits.insert(0, 5 - digits.size(), '0');
    }
    return digits + ".bmp";
}

// The picture swells to its peak after a press and then settles at its
// natural size, so a touch shows in the recording as a short pulse.
void FrameRecorder::draw_pointer(const Canvas& canvas) {
    // The size moves in steps of 4 and snaps to the target when it is less than 4 away. For
    // example, 28 heading for a peak of 30 lands on 30, so the size can reach the peak exactly.
    const int distance = target_size_ - size_;
    if (std::abs(distance) < kSizeStep) {
        size_ = target_size_;
    } else {
        size_ += distance > 0 ? kSizeStep : -kSizeStep;
    }
    stretch_blit(canvas, {pen_.x - size_ / 2, pen_.y - size_ / 2}, {size_, size_}, *picture_,
                 {0, 0}, {natural_size_, natural_size_}, key_copy_);
    // Only an exact hit of the peak turns the target back to the natural size, which ends the
    // pulse.
    if (size_ == peak_size_) {
        target_size_ = natural_size_;
    }
    if (size_ < 0) {
        size_ = 0;
    }
}

}  // namespace foundation
