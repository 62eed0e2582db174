#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/foundation/drawing/Bmp565.h"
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
    std::ofstream(file) << script;
    env.push_back("OSTREL_DEVICE=" + device.root().string());
    env.push_back("OSTREL_SCRIPT=" + file.string());
    return run_subprocess({OSTREL_DEMO}, env, 60000);
}

}  // namespace

TEST(InputScript, DrivesAHeadlessProgramAndTakesShots) {
    TempDevice device;
    const fs::path before = device.root() / "before.bmp";
    const fs::path after = device.root() / "after.bmp";
    const auto run =
        run_script(device, "wait 100\nshot " + before.string() + "\nkey Enter\nwait 100\nshot " +
                               after.string() + "\ntap 10 10\nquit\n");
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
    const auto run = run_script(device, "wait 10\ntapp 1 2\nquit\n");
    EXPECT_EQ(run.status, 1);
}

TEST(FrameRecorder, ATriggerFileRecordsEveryFrame) {
    TempDevice device;
    // The trigger is a 16-bit bitmap: the pointer picture drawn on the frames.
    auto pointer = platform::create_surface(4, 4);
    ASSERT_TRUE(pointer);
    {
        std::ofstream out(device.host("Temp/OstrelRecordPicture.bmp"), std::ios::binary);
        struct StreamWriter : ByteWriter {
            std::ofstream& out;
            explicit StreamWriter(std::ofstream& o) : out(o) {}
            int write(const void* p, int n) override {
                out.write(static_cast<const char*>(p), n);
                return n;
            }
            bool is_open() const override { return true; }
        } writer(out);
        ASSERT_TRUE(write_bmp_565(*pointer, writer));
    }
    ASSERT_EQ(run_script(device, "press 20 20\nwait 200\nrelease 20 20\nquit\n").status, 0);
    const ZipContents archive = read_zip_archive(device.host("Temp/OstrelDemo.exe.zip"));
    ASSERT_TRUE(archive.opened);
    ASSERT_GE(archive.entries.size(), 5u);
    EXPECT_EQ(archive.entries[0].name, "00000.bmp");
}
