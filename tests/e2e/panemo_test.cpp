// Panemo end to end: the home screen installed in a fresh device with the
// other programs, `ostrel-device` as the outside world and input scripts as
// the user, checked through the journal, the registry, the lock queue, the
// page file and the frames. Held shots (tests/support/HeldFrames) stop the
// program at a known step while the outside world acts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/platform/ipc/WindowTable.h"
#include "tests/support/HeldFrames.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPanemoKey = "HKEY_CURRENT_USER\\Software\\Ostrel\\Panemo";
constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Where things lie on the default 480 x 640 screen in the default skin: the
// cells of the default first page (plus, phone, sms, task; email, battery,
// ...), the lock screen's knob and the end it is dragged to.
constexpr const char* kTapSms = "tap 300 80\n";
constexpr int kSmsCell[4] = {240, 0, 360, 150};
constexpr int kBatteryCell[4] = {120, 150, 240, 300};
constexpr const char* kDragKnob = "drag 92 540 470 540 600\n";

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

template <typename Check>
bool eventually(Check check, int timeout_ms = 10000) {
    for (int waited = 0; waited < timeout_ms; waited += 20) {
        if (check()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return check();
}

// The pixels that differ between two frames inside a rectangle (left, top,
// right, bottom).
int differing_pixels(const platform::Surface& a, const platform::Surface& b, const int box[4]) {
    int count = 0;
    for (int y = box[1]; y < std::min({box[3], a.height, b.height}); ++y) {
        for (int x = box[0]; x < std::min({box[2], a.width, b.width}); ++x) {
            count += a.row(y)[x] != b.row(y)[x];
        }
    }
    return count;
}

class Panemo : public ::testing::Test {
protected:
    void SetUp() override {
        const auto installed = tool({"init", "--build", OSTREL_BUILD_DIR});
        ASSERT_EQ(installed.status, 0) << installed.out;
    }

    std::vector<std::string> env() const {
        return {"OSTREL_DEVICE=" + device.root().string(), "OSTREL_DISPLAY=headless",
                "ASAN_OPTIONS=detect_leaks=0"};
    }
    // The outside world; what it starts gets its environment too.
    SubprocessResult tool(std::vector<std::string> args,
                          std::vector<std::string> extra = {}) const {
        args.insert(args.begin(), OSTREL_DEVICE_TOOL);
        if (extra.empty()) {
            extra = env();
        }
        return run_subprocess(args, extra, 30000, true);
    }
    std::vector<std::string> scripted(const std::string& script,
                                      const std::string& name = "script.txt") const {
        const fs::path file = device.root() / name;
        std::ofstream(file) << script;
        std::vector<std::string> extra = env();
        extra.push_back("OSTREL_SCRIPT=" + file.string());
        return extra;
    }
    std::string hold(const std::string& name) const {
        return held_frames::hold(device.root(), name);
    }
    std::unique_ptr<platform::Surface> frame_at(const std::string& name) const {
        return held_frames::frame_at(device.root(), name);
    }
    std::string shot(const std::string& name) const {
        return "shot " + (device.root() / name).string() + "\n";
    }
    std::unique_ptr<platform::Surface> frame(const std::string& name) const {
        return read_bmp_file(device.root() / name);
    }
    std::string reg(const std::string& key, const std::string& value) const {
        std::string out = tool({"reg", "get", key, value}).out;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
            out.pop_back();
        }
        return out;
    }
    std::string journal() const { return device.read_file("../journal.log"); }

    TempDevice device;
};

}  // namespace

TEST_F(Panemo, AFirstStartTakesOnlyItsCommandWords) {
    for (const char* word : {"RUN", "", "lockup", "Run"}) {
        const auto run = run_subprocess({OSTREL_PANEMO, word},
                                        scripted("wait 500\n" + shot("shown.bmp")), 30000, true);
        EXPECT_EQ(run.status, 0) << word;
        EXPECT_TRUE(has(run.out, "Panemo: Please run links\n")) << word << ": " << run.out;
        EXPECT_FALSE(fs::exists(device.root() / "shown.bmp")) << word;
    }
    EXPECT_TRUE(has(reg(kPanemoKey, "FirstScreen"), "no value")) << "nothing was started";
}

// The phone's start-up starts the shell "runsplash" through the launcher: the
// first time with the gestures tour, which is then marked as shown.
TEST_F(Panemo, TheStartUpStartsTheShellWithTheTourOnce) {
    for (const char* name : {"first", "second"}) {
        const auto started =
            tool({"start"}, scripted("wait 1500\n" + shot(name + std::string(".bmp"))));
        ASSERT_EQ(started.status, 0) << started.out;
        EXPECT_TRUE(eventually([&] {
            return fs::exists(device.root() / (name + std::string(".bmp")));
        })) << name;
        EXPECT_EQ(reg(kPanemoKey, "FirstScreen"), "dword:0") << name;
    }
    EXPECT_TRUE(has(journal(), "start \\Program Files\\Ostrel\\Panemo\\Panemo.exe runsplash"))
        << journal();
}

// The shell in a real SDL window on a virtual X server draws what it draws
// headless, pixel for pixel.
TEST_F(Panemo, RunsInARealSdlWindow) {
    if (!fs::exists(kXvfb)) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const std::string display = ":" + std::to_string(150 + (getpid() + 25) % 100);
    Subprocess server({kXvfb, display, "-screen", "0", "640x800x24", "-nolisten", "tcp"});
    ASSERT_TRUE(eventually([&] { return fs::exists("/tmp/.X11-unix/X" + display.substr(1)); }));
    auto play = [&](const char* backend, const std::string& name) {
        std::vector<std::string> extra = scripted("wait 2000\n" + shot(name) + "quit\n");
        extra.push_back("DISPLAY=" + display);
        extra.push_back(std::string("OSTREL_DISPLAY=") + backend);
        return run_subprocess({OSTREL_PANEMO, "run"}, extra, 60000, true);
    };
    const auto window_run = play("sdl", "window.bmp");
    ASSERT_EQ(window_run.status, 0) << window_run.out;
    ASSERT_EQ(play("headless", "headless.bmp").status, 0);
    const auto window = frame("window.bmp");
    const auto headless = frame("headless.bmp");
    ASSERT_TRUE(window && headless);
    ASSERT_EQ(window->width, headless->width);
    ASSERT_EQ(window->height, headless->height);
    const int whole[4] = {0, 0, window->width, window->height};
    EXPECT_EQ(differing_pixels(*window, *headless, whole), 0);
}
