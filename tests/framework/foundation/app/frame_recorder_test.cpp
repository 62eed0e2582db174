/*
 * Tests FrameRecorder, which starts only when a 16-bit BMP trigger picture exists at a fixed path.
 * Once started, it stores each recorded back buffer as a numbered BMP entry in a zip archive named
 * after the app path's file name. The recorder also draws the trigger picture into the back buffer
 * as a pointer mark that pulses while the pen is pressed. It offers a fixed frame time and a
 * scaling of event times. Tests write the trigger with write_bmp_565, record frames, and read the
 * archive back after the recorder is destroyed.
 */
#include "framework/foundation/app/FrameRecorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/File.h"
#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/Paths.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace foundation {

namespace {

constexpr uint16_t kGreen = 0x07E0;       // solid (its lowest green bit is set)
constexpr uint16_t kRed = 0xF800 | 0x20;  // solid
// Trigger pixels of this colour are not drawn, as the check at the picture's top-left corner
// shows.
constexpr uint16_t kKey = 0xF81F;

std::unique_ptr<platform::Surface> decode(const std::string& bytes) {
    // Wraps the stored bytes in a MemoryReader so an archive entry can be decoded with
    // read_bmp_565.
    MemoryReader reader(
        ByteBuffer(static_cast<int>(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.data())));
    return read_bmp_565(reader);
}

std::unique_ptr<platform::Surface> filled(int width, int height, uint16_t colour) {
    auto surface = platform::create_surface(width, height);
    for (int y = 0; y < height; ++y) {
        std::fill(surface->row(y), surface->row(y) + width, colour);
    }
    return surface;
}

// The bounding box of the pixels of one colour; empty when there are none.
struct Box {
    int x{0};
    int y{0};
    int width{0};
    int height{0};
    friend bool operator==(const Box&, const Box&) = default;
};

Box box_of(const platform::Surface& surface, uint16_t colour) {
    // left and top start past the last column and row, and right and bottom start at -1, so any
    // match moves them. If right is still -1, there was no match and the result is an empty Box.
    int left = surface.width, top = surface.height, right = -1, bottom = -1;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            if (surface.row(y)[x] == colour) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? Box{} : Box{left, top, right - left + 1, bottom - top + 1};
}

int count_of(const platform::Surface& surface, uint16_t colour) {
    int count = 0;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            count += surface.row(y)[x] == colour;
        }
    }
    return count;
}

// The square the pointer picture of a size covers at a pen position, cut to
// the surface.
Box square_at(Point pen, int size, const platform::Surface& surface) {
    // The square is centred by half the size rounded down. Pen (20, 20) at size 15 covers x 13 to
    // 27. Pen (1, 38) at size 14 starts at -6 and 31 and is cut to x 0 to 7 and y 31 to 39, an 8 x
    // 9 box.
    const int left = std::max(0, pen.x - size / 2);
    const int top = std::max(0, pen.y - size / 2);
    const int right = std::min(surface.width, pen.x - size / 2 + size);
    const int bottom = std::min(surface.height, pen.y - size / 2 + size);
    // Size 0 means no picture this frame, so no kGreen pixels are expected.
    if (size == 0 || right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

class FrameRecorderTest : public ::testing::Test {
protected:
    // The archive is this path's file name plus .zip, in Temp, which is the name archive_path
    // looks for.
    void SetUp() override { set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe"); }

    void write_trigger(const platform::Surface& picture) {
        File file(u"/Temp/OstrelRecordPicture.bmp", 1);
        ASSERT_TRUE(write_bmp_565(picture, file));
    }

    std::string archive_path() const { return device_.host("Temp/Panemo.exe.zip").string(); }

    // Records one frame of a back buffer cleared to black, as a program's
    // paint would leave it, and returns what was stored.
    void record_cleared(FrameRecorder& recorder, platform::Surface& back_buffer) {
        // Clearing to 0 first means the only kGreen left after record is the pointer picture the
        // recorder drew into the buffer.
        for (int y = 0; y < back_buffer.height; ++y) {
            std::fill(back_buffer.row(y), back_buffer.row(y) + back_buffer.width, 0);
        }
        recorder.record(Canvas(&back_buffer), back_buffer);
    }

    TempDevice device_;
};

TEST_F(FrameRecorderTest, WithoutATriggerNothingIsRecorded) {
    // With no trigger file, start_if_triggered returns null and creates no archive.
    EXPECT_EQ(FrameRecorder::start_if_triggered(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(archive_path()));
}

struct BadTriggerCase {
    const char* name;
    std::string bytes;
};

TEST_F(FrameRecorderTest, ATriggerThatIsNotA16BitBmpIsIgnored) {
    write_trigger(*filled(4, 4, kGreen));
    std::string bmp = device_.read_file("Temp/OstrelRecordPicture.bmp");
    std::string bmp24 = bmp;
    // Offset 28 of a BMP file is the info header's bits-per-pixel field, so this turns a valid
    // 16-bit file into one that claims 24.
    bmp24[28] = 24;  // bits per pixel
    const BadTriggerCase cases[] = {
        {"24 bits per pixel", bmp24},
        {"empty file", ""},
        {"text", "not a picture"},
        {"cut short", bmp.substr(0, bmp.size() - 1)},
    };
    // Each bad trigger must leave the recorder unstarted and create no archive.
    for (const auto& c : cases) {
        device_.write_file("Temp/OstrelRecordPicture.bmp", c.bytes);
        EXPECT_EQ(FrameRecorder::start_if_triggered(), nullptr) << c.name;
        EXPECT_FALSE(std::filesystem::exists(archive_path())) << c.name;
    }
}

TEST_F(FrameRecorderTest, FramesAreStoredInOrderInAPrivateNewArchive) {
    write_trigger(*filled(6, 6, kGreen));
    // An archive already at the path is replaced: only the three new entries are expected.
    device_.write_file("Temp/Panemo.exe.zip", "an old archive");
    const uint16_t colours[] = {0x1234, 0x0000, 0xFFFF};
    // Seven 16-bit pixels take 14 bytes, which BMP rows pad to 16.
    auto back_buffer = platform::create_surface(7, 5);  // odd width: padded rows
    {
        // The recorder lives only in this block, so the archive is read after it is destroyed.
        auto recorder = FrameRecorder::start_if_triggered();
        ASSERT_NE(recorder, nullptr);
        for (const uint16_t colour : colours) {
            for (int y = 0; y < back_buffer->height; ++y) {
                std::fill(back_buffer->row(y), back_buffer->row(y) + back_buffer->width, colour);
            }
            recorder->record(Canvas(back_buffer.get()), *back_buffer);
        }
        EXPECT_EQ(recorder->frame_count(), 3);
    }
    const ZipContents archive = read_zip_archive(archive_path());
    const auto& entries = archive.entries;
    const std::string& comment = archive.comment;
    EXPECT_EQ(comment, "no comment");
    ASSERT_EQ(entries.size(), 3u);
    const char* names[] = {"00000.bmp", "00001.bmp", "00002.bmp"};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, names[i]);
        const auto frame = decode(entries[i].bytes);
        ASSERT_NE(frame, nullptr) << names[i];
        EXPECT_EQ(frame->width, 7);
        EXPECT_EQ(frame->height, 5);
        EXPECT_EQ(count_of(*frame, colours[i]), 35) << names[i];
    }
    struct stat info;
    ASSERT_EQ(stat(archive_path().c_str(), &info), 0);
    // Only the owner may read and write the new archive.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

struct NameCase {
    int frame;
    const char* name;
};

TEST(FrameRecorderNames, FiveDigitsAtLeastAndNeverCut) {
    // Names are the frame number padded with zeros to five digits; larger numbers keep all their
    // digits.
    const NameCase cases[] = {
        {0, "00000.bmp"},     {1, "00001.bmp"},       {42, "00042.bmp"},
        {99999, "99999.bmp"}, {100000, "100000.bmp"}, {1234567, "1234567.bmp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrameRecorder::entry_name(c.frame), c.name) << c.frame;
    }
}

struct TimeCase {
    int ms;
    int scaled;
};

TEST(FrameRecorderClock, FixedFrameTimeAndSlowedEventTimes) {
    // Frames advance a fixed 0.04. The cases match event times scaled by 0.16 with the fraction
    // dropped: 6 gives 0.96 and so 0, 7 gives 1.12 and so 1, and 12345 gives 1975.2 and so 1975.
    // The largest int still gives 343597383.
    EXPECT_EQ(FrameRecorder::frame_dt(), 0.04);
    const TimeCase cases[] = {
        {0, 0}, {6, 0}, {7, 1}, {1000, 160}, {12345, 1975}, {2147483647, 343597383},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrameRecorder::scale_time(c.ms), c.scaled) << c.ms;
    }
}

struct PulseStep {
    const char* event;  // "press", "move", "release" or "" (just a frame)
    Point pen;
    int size;  // the drawn square's side this frame; 0 for none
};

TEST_F(FrameRecorderTest, ThePointerPicturePulsesWhilePressedAndHidesAfterRelease) {
    // Natural size 10 (the height), peak 15. The picture is wider than tall:
    // only its left square is ever drawn, so red must never show.
    auto picture = filled(14, 10, kGreen);
    // Columns 10 to 13 are kRed, the part of the picture outside its left 10 x 10 square.
    for (int y = 0; y < 10; ++y) {
        std::fill(picture->row(y) + 10, picture->row(y) + 14, kRed);
    }
    picture->row(0)[0] = kKey;  // the key colour leaves the frame alone
    write_trigger(*picture);
    auto recorder = FrameRecorder::start_if_triggered();
    ASSERT_NE(recorder, nullptr);
    auto back_buffer = platform::create_surface(40, 40);

    // From a press, the size grows by 4 each frame (4, 8, 12) and jumps to the peak 15 when less
    // than 4 short. It then shrinks by 4 to 11 and stops at the natural 10. A release hides the
    // picture, and the next press grows from 10 to 14.
    const PulseStep steps[] = {
        {"", {}, 0},
        {"press", {20, 20}, 4},
        {"", {20, 20}, 8},
        {"", {20, 20}, 12},
        {"", {20, 20}, 15},  // less than 4 short of the peak: straight to it
        {"", {20, 20}, 11},  // then back toward the natural size
        {"move", {25, 22}, 10},
        {"", {25, 22}, 10},
        {"release", {30, 30}, 0},
        {"", {30, 30}, 0},
        {"press", {1, 38}, 14},  // grows again from where it stood
        {"", {1, 38}, 15},
        {"", {1, 38}, 11},
    };
    for (const auto& step : steps) {
        // An empty event records a frame with no pointer input.
        const std::string event = step.event;
        if (event == "press") {
            recorder->pointer_pressed(step.pen.x, step.pen.y);
        } else if (event == "move") {
            recorder->pointer_moved(step.pen.x, step.pen.y);
        } else if (event == "release") {
            recorder->pointer_released(step.pen.x, step.pen.y);
        }
        record_cleared(*recorder, *back_buffer);
        // The expected square is cut to the 40 x 40 buffer, as the pen at (1, 38) needs.
        const Box want = square_at(step.pen, step.size, *back_buffer);
        const int frame = recorder->frame_count() - 1;
        EXPECT_EQ(box_of(*back_buffer, kGreen), want) << "frame " << frame;
        // The key pixel is the picture's top-left, so it is checked only when the square is not
        // cut on the left or top. There it must keep the cleared 0.
        if (want.width > 0 && step.pen.x - step.size / 2 >= 0 && step.pen.y - step.size / 2 >= 0) {
            EXPECT_EQ(back_buffer->row(want.y)[want.x], 0) << "frame " << frame << ": key drawn";
        }
        EXPECT_EQ(count_of(*back_buffer, kRed), 0) << "frame " << frame;
    }
    // The recorder is destroyed before the archive is read, as in the earlier test.
    recorder.reset();

    // What was stored is the back buffer with the picture drawn in.
    const ZipContents archive = read_zip_archive(archive_path());
    const auto& entries = archive.entries;
    ASSERT_EQ(entries.size(), std::size(steps));
    // Entry 4 is the frame at the peak 15 around (20, 20), stored with the picture drawn in.
    const auto fourth = decode(entries[4].bytes);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(box_of(*fourth, kGreen), square_at({20, 20}, 15, *fourth));
}

}  // namespace

}  // namespace foundation
