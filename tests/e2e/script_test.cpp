/*
 * End-to-end tests that run the demo program as a subprocess on a temporary device, drive it with
 * an input script named by OSTREL_SCRIPT, and check its exit status and the files it leaves
 * behind. run_script writes the script into the device root and adds the device and script
 * variables to a headless environment. The tests then read back screenshots, a frame archive or
 * the run folder. The full-disk test runs its steps inside a child process that mounts a small
 * disk over the device, and each failed step returns its own exit code, which the parent checks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/foundation/drawing/Bmp565.h"
#include "framework/platform/device/DeviceLayout.h"
#include "tests/framework/platform/ipc/ChildProcess.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

using namespace foundation;

namespace fs = std::filesystem;

namespace {

// Runs the demo program with an input script on a device.
SubprocessResult run_script(const TempDevice& device, const std::string& script,
                            std::vector<std::string> env = {"OSTREL_DISPLAY=headless"}) {
    const fs::path file = device.root() / "script.txt";
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the program starts.
    std::ofstream(file) << script;
    // The device and script variables are appended to whatever environment the caller passed, so a
    // test can change the display and keep these two.
    env.push_back("OSTREL_DEVICE=" + device.root().string());
    env.push_back("OSTREL_SCRIPT=" + file.string());
    return run_subprocess({OSTREL_DEMO}, env, 60000);
}

}  // namespace

TEST(InputScript, DrivesAHeadlessProgramAndTakesShots) {
    TempDevice device;
    const fs::path before = device.root() / "before.bmp";
    const fs::path after = device.root() / "after.bmp";
    // Shots are taken before and after Enter, each after a wait. Nothing checks the tap after the
    // second shot; it only has to run without a failing status.
    const auto run =
        run_script(device, "wait 100\nshot " + before.string() + "\nkey Enter\nwait 100\nshot " +
                               after.string() + "\ntap 10 10\nquit\n");
    // Status 0 is required first, because a failed run may leave no shots to read.
    ASSERT_EQ(run.status, 0);
    const auto first = read_bmp_file(before);
    const auto second = read_bmp_file(after);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->width, 480);
    EXPECT_EQ(first->height, 640);
    EXPECT_EQ(first->row(300)[200], 0x0000);   // black at start
    EXPECT_EQ(second->row(300)[200], 0x07E0);  // Enter showed green
}

TEST(InputScript, ABadLineStopsTheRunBeforeAnythingHappens) {
    TempDevice device;
    // The misspelled command on the second line must fail the run with status 1, even though the
    // line before it is valid.
    const auto run = run_script(device, "wait 10\ntapp 1 2\nquit\n");
    EXPECT_EQ(run.status, 1);
}

TEST(FrameRecorder, ATriggerFileRecordsEveryFrame) {
    TempDevice device;
    // The trigger is a 16-bit bitmap: the pointer picture drawn on the frames.
    auto pointer = platform::create_surface(4, 4);
    ASSERT_TRUE(pointer);
    {
        // The inner scope closes the file before the demo runs, so the trigger bitmap is complete
        // when the program looks for it.
        std::ofstream out(device.host("Temp/OstrelRecordPicture.bmp"), std::ios::binary);
        struct StreamWriter : ByteWriter {
            std::ofstream& out;
            explicit StreamWriter(std::ofstream& o) : out(o) {}
            // Returns n without checking the stream, so write_bmp_565 never sees a failed file
            // write.
            int write(const void* p, int n) override {
                out.write(static_cast<const char*>(p), n);
                return n;
            }
            bool is_open() const override { return true; }
        } writer(out);
        ASSERT_TRUE(write_bmp_565(*pointer, writer));
    }
    // Holding the pointer for 200 between press and release leaves the recorder time for several
    // frames. The archive named after the program must then hold at least five, the first named
    // 00000.bmp.
    ASSERT_EQ(run_script(device, "press 20 20\nwait 200\nrelease 20 20\nquit\n").status, 0);
    const ZipContents archive = read_zip_archive(device.host("Temp/OstrelDemo.exe.zip"));
    ASSERT_TRUE(archive.opened);
    ASSERT_GE(archive.entries.size(), 5u);
    EXPECT_EQ(archive.entries[0].name, "00000.bmp");
}

// A program on a full disk runs as it does elsewhere, only without sharing
// its frame with other programs: past its first frames to its end, which it
// reaches cleanly, leaving no half-made frame file behind.
TEST(FullDisk, AProgramRunsAndEndsOnAFullDisk) {
    TempDevice device;
    const fs::path script = device.root() / "script.txt";
    const int code = run_in_child([&] {
        std::string error;
        // Exit code 77 means the small disk could not be mounted, and the parent turns it into a
        // skip. Codes 2 to 5 each name the step that failed.
        if (!mount_small_disk(device.root(), "1m")) {
            return 77;
        }
        if (!platform::create_device_layout(device.root(), error)) {
            return 2;
        }
        // The layout and the script are written before the disk is filled, since nothing more can
        // be written once it is full.
        std::ofstream(script) << "wait 100\nkey Enter\nwait 100\nquit\n";
        if (!fill_disk(device.root())) {
            return 3;
        }
        const auto run =
            run_subprocess({OSTREL_DEMO},
                           {"OSTREL_DISPLAY=headless", "OSTREL_DEVICE=" + device.root().string(),
                            "OSTREL_SCRIPT=" + script.string()},
                           60000, true);
        if (run.status != 0) {
            std::fprintf(stderr, "status %d:\n%s\n", run.status, run.out.c_str());
            return 4;
        }
        // Any name containing .frame left in the run folder fails the check with 5.
        for (const fs::directory_entry& item : fs::directory_iterator(device.root() / "run")) {
            if (item.path().string().find(".frame") != std::string::npos) {
                return 5;
            }
        }
        return 0;
    });
    if (code == 77) {
        GTEST_SKIP() << "no mount namespace can be made here";
    }
    EXPECT_EQ(code, 0);
}
