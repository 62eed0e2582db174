#include "framework/platform/ipc/PresentedFrame.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/ipc/WindowTable.h"
#include "tests/framework/platform/ipc/ChildProcess.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;
using platform::PresentedFrame;
using platform::Surface;

namespace {

std::unique_ptr<Surface> frame_of(int width, int height, uint16_t seed) {
    auto frame = platform::create_surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            frame->row(y)[x] = static_cast<uint16_t>(seed + y * 31 + x);
        }
    }
    return frame;
}

bool same(const Surface& a, const Surface& b) {
    if (a.width != b.width || a.height != b.height) {
        return false;
    }
    for (int y = 0; y < a.height; ++y) {
        if (!std::equal(a.row(y), a.row(y) + a.width, b.row(y))) {
            return false;
        }
    }
    return true;
}

// A window of the table whose program shares its frames; its socket is only
// a name here.
class PresentedFrameTest : public ::testing::Test {
protected:
    PresentedFrameTest()
        : socket_(platform::Device::current().run_dir() /
                  ("w-" + std::to_string(getpid()) + "-1.sock")),
          window_(platform::WindowRegistration::create({u"Shared", u"Shared", true, socket_})) {}

    platform::WindowEntry entry() const {
        for (platform::WindowEntry& window : platform::enumerate_windows()) {
            if (window.class_name == u"Shared") {
                return window;
            }
        }
        ADD_FAILURE() << "the window is not in the table";
        return {};
    }
    // As a reader on the device's screen, 480 x 640, takes it.
    std::unique_ptr<Surface> read() const { return read(entry()); }
    static std::unique_ptr<Surface> read(const platform::WindowEntry& window) {
        return platform::read_presented_frame(window, 480, 640);
    }
    fs::path file() const { return PresentedFrame::path_for(socket_); }

    TempDevice device_;
    fs::path socket_;
    std::unique_ptr<platform::WindowRegistration> window_;
};

}  // namespace

// Nothing is shared before the first frame; each frame replaces the one
// before, whatever its size (rows padded or not), in a file of the user's
// own; the file goes with the window.
TEST_F(PresentedFrameTest, EachPresentedFrameIsReadBackWhole) {
    ASSERT_TRUE(window_);
    auto shared = std::make_unique<PresentedFrame>(socket_);
    EXPECT_FALSE(fs::exists(file())) << "no file while nothing was drawn";
    EXPECT_FALSE(read());
    EXPECT_FALSE(shared->last());
    struct Case {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {{"the screen", 480, 640},
                          {"again", 480, 640},
                          {"an odd width", 3, 5},
                          {"turned", 640, 480}};
    uint16_t seed = 0;
    for (const Case& c : cases) {
        const auto frame = frame_of(c.width, c.height, seed += 1000);
        ASSERT_TRUE(shared->publish(*frame)) << c.name;
        const auto back = read();
        ASSERT_TRUE(back) << c.name;
        EXPECT_TRUE(same(*back, *frame)) << c.name;
        ASSERT_TRUE(shared->last()) << c.name;
        EXPECT_TRUE(same(*shared->last(), *frame)) << c.name;
        struct stat info {};
        ASSERT_EQ(stat(file().c_str(), &info), 0) << c.name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.name;
    }
    shared.reset();
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(read());
}

// What is not a frame file of this user's, made whole, is not read.
TEST_F(PresentedFrameTest, AFileThatIsNotAWholePrivateFrameIsNotRead) {
    ASSERT_TRUE(window_);
    const fs::path elsewhere = device_.root() / "elsewhere.frame";
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"readable by others", [&] { EXPECT_EQ(chmod(file().c_str(), 0644), 0); }},
        {"cut short", [&] { EXPECT_EQ(truncate(file().c_str(), 48), 0); }},
        {"longer", [&] { std::ofstream(file(), std::ios::app) << "more"; }},
        {"not a frame",
         [&] {
             std::fstream out(file(), std::ios::in | std::ios::out | std::ios::binary);
             out.write("OTHER", 5);
         }},
        {"a link to a frame",
         [&] {
             fs::rename(file(), elsewhere);
             fs::create_symlink(elsewhere, file());
         }},
    };
    for (const Case& c : cases) {
        PresentedFrame shared(socket_);
        ASSERT_TRUE(shared.publish(*frame_of(8, 4, 7))) << c.name;
        ASSERT_TRUE(read()) << c.name;
        c.spoil();
        EXPECT_FALSE(read()) << c.name;
        fs::remove(elsewhere);
    }
}

// A reader copies while the writer presents frame after frame: it gets one
// whole frame or the other (or, while the writer never rests, none), never
// parts of both.
TEST_F(PresentedFrameTest, AReaderNeverGetsPartsOfTwoFrames) {
    ASSERT_TRUE(window_);
    PresentedFrame shared(socket_);
    const auto dark = platform::create_surface(240, 320);
    auto light = platform::create_surface(240, 320);
    for (int y = 0; y < light->height; ++y) {
        std::fill(light->row(y), light->row(y) + light->width, 0xFFFF);
    }
    ASSERT_TRUE(shared.publish(*light));
    const platform::WindowEntry window = entry();
    const auto mixed_rows = [](const Surface& frame) {
        const uint16_t first = frame.row(0)[0];
        int rows = 0;
        for (int y = 0; y < frame.height; ++y) {
            rows += std::any_of(frame.row(y), frame.row(y) + frame.width,
                                [first](uint16_t pixel) { return pixel != first; });
        }
        return rows;
    };
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 1; i <= 2000; ++i) {
            shared.publish(i % 2 ? *dark : *light);
        }
        done = true;
    });
    int mixed = 0;
    int reads = 0;
    while (!done) {
        if (const auto frame = read(window)) {
            mixed += mixed_rows(*frame);
            ++reads;
        }
    }
    writer.join();
    EXPECT_EQ(mixed, 0) << "rows unlike the frame's first pixel in " << reads << " reads";
    const auto last = read(window);
    ASSERT_TRUE(last) << "the writer rests";
    EXPECT_TRUE(same(*last, *light));
}

// A program that ended without removing its frame leaves nothing behind:
// the window table's cleaning takes the frame with the ended process's other
// files.
TEST_F(PresentedFrameTest, AnEndedProgramsFrameIsCleanedAway) {
    const fs::path run = platform::Device::current().run_dir();
    ASSERT_EQ(run_in_child([&] {
                  const fs::path socket = run / ("w-" + std::to_string(getpid()) + "-1.sock");
                  auto* shared = new PresentedFrame(socket);
                  return shared->publish(*frame_of(4, 4, 1)) ? 0 : 1;
              }),
              0);
    const auto frames = [&] {
        return std::count_if(
            fs::directory_iterator(run), fs::directory_iterator(),
            [](const fs::directory_entry& item) { return item.path().extension() == ".frame"; });
    };
    ASSERT_EQ(frames(), 1) << "the child shared its frame";
    platform::enumerate_windows();
    EXPECT_EQ(frames(), 0);
}

// A full disk has no room for a frame: the program goes on without sharing
// it, as programs did before frames were shared, and leaves no half-made
// file behind, whether the disk was full from the start or filled while a
// frame of another size was shared. Offered again once there is room, the
// frame is shared.
TEST_F(PresentedFrameTest, OnAFullDiskNothingIsShared) {
    const fs::path disk = device_.root() / "disk";
    fs::create_directory(disk);
    const int code = run_in_child([&] {
        if (!mount_small_disk(disk, "64k")) {
            return 77;
        }
        if (!fill_disk(disk)) {
            return 5;
        }
        const auto only_the_filler = [&] {
            return std::distance(fs::directory_iterator(disk), fs::directory_iterator()) == 1;
        };
        {
            PresentedFrame shared(disk / "w-1-1.sock");
            if (shared.publish(*frame_of(480, 640, 1)) || shared.publish(*frame_of(4, 2, 1)) ||
                shared.last()) {
                return 1;
            }
            if (!only_the_filler()) {
                return 2;
            }
            // Room again: frames of the refused size wait to be offered again,
            // then are shared.
            fs::remove(disk / "filler");
            if (shared.publish(*frame_of(4, 2, 2)) || !shared.refused()) {
                return 6;
            }
            const auto later = frame_of(4, 2, 3);
            if (!shared.publish_again(*later) || shared.refused() || !shared.last() ||
                !same(*shared.last(), *later)) {
                return 7;
            }
        }
        PresentedFrame before(disk / "w-1-2.sock");
        if (!before.publish(*frame_of(8, 4, 1))) {
            return 3;
        }
        if (!fill_disk(disk) || before.publish(*frame_of(4, 8, 1)) || !only_the_filler()) {
            return 4;
        }
        return 0;
    });
    if (code == 77) {
        GTEST_SKIP() << "no mount namespace can be made here";
    }
    EXPECT_EQ(code, 0) << "-1: killed by a signal";
}

// Another process of the user cuts the program's frame file short while it
// runs: the next frame is shared whole again, and nothing faults.
TEST_F(PresentedFrameTest, AFrameFileCutShortIsWrittenWholeAgain) {
    ASSERT_TRUE(window_);
    struct Case {
        const char* name;
        off_t length;
    };
    const Case cases[] = {{"emptied", 0}, {"inside the header", 20}, {"inside the pixels", 300000}};
    for (const Case& c : cases) {
        const int code = run_in_child([&] {
            PresentedFrame shared(socket_);
            const auto next = frame_of(480, 640, 2);
            if (!shared.publish(*frame_of(480, 640, 1)) ||
                truncate(file().c_str(), c.length) != 0) {
                return 1;
            }
            if (!shared.publish(*next)) {
                return 2;
            }
            const auto back = read();
            return back && same(*back, *next) && shared.last() && same(*shared.last(), *next) ? 0
                                                                                              : 3;
        });
        EXPECT_EQ(code, 0) << c.name << " (-1: killed by a signal)";
    }
}

// A reader whose file is cut short and filled again while it copies gets a
// frame of the file's size or none, and never faults.
TEST_F(PresentedFrameTest, AReaderOfAFileCutWhileItReadsDoesNotFault) {
    ASSERT_TRUE(window_);
    const int code = run_in_child([&] {
        PresentedFrame shared(socket_);
        if (!shared.publish(*frame_of(480, 640, 1))) {
            return 1;
        }
        std::string bytes;
        {
            std::ifstream in(file(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::atomic<bool> done{false};
        std::thread cutter([&] {
            const int fd = open(file().c_str(), O_WRONLY | O_CLOEXEC);
            for (int i = 0; i < 300 && fd >= 0; ++i) {
                (void)!ftruncate(fd, 4096);
                (void)!pwrite(fd, bytes.data(), bytes.size(), 0);
            }
            close(fd);
            done = true;
        });
        bool sizes_right = true;
        while (!done) {
            if (const auto frame = read()) {
                sizes_right = sizes_right && frame->width == 480 && frame->height == 640;
            }
        }
        cutter.join();
        return sizes_right ? 0 : 2;
    });
    EXPECT_EQ(code, 0) << "-1: killed by a signal";
}

// A file whose header claims a frame larger than the device's screen, in
// either orientation, is not taken, and nothing of its size is made for it
// (a sparse file's claim costs a reader nothing).
TEST_F(PresentedFrameTest, AFrameLargerThanTheScreenIsNotRead) {
    ASSERT_TRUE(window_);
    struct Case {
        const char* name;
        uint32_t width;
        uint32_t height;
        bool read;
    };
    const Case cases[] = {
        {"the screen", 480, 640, true},
        {"the screen turned", 640, 480, true},
        {"smaller", 3, 5, true},
        {"wider than the turned screen", 641, 480, false},
        {"taller than the screen", 480, 641, false},
        {"the largest surface", 16384, 16384, false},
    };
    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    for (const Case& c : cases) {
        PresentedFrame shared(socket_);
        ASSERT_TRUE(shared.publish(*frame_of(4, 4, 1))) << c.name;
        // The header as the writer makes it: its mark, the size, an even
        // count; the pixels a hole.
        char header[32] = {'o', 's', 't', 'f', 'r', 'm', '0', '1'};
        std::memcpy(header + 8, &c.width, 4);
        std::memcpy(header + 12, &c.height, 4);
        const int fd = open(file().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        ASSERT_GE(fd, 0) << c.name;
        EXPECT_EQ(pwrite(fd, header, sizeof header, 0), 32) << c.name;
        const off_t size = 32 + off_t{Surface::pitch_for(static_cast<int>(c.width))} * c.height;
        EXPECT_EQ(ftruncate(fd, size), 0) << c.name;
        close(fd);
        const auto frame = read();
        EXPECT_EQ(frame != nullptr, c.read) << c.name;
    }
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
}
