/*
 * End-to-end tests of the SDL display backend. Each test starts an Xvfb server, either directly or
 * through XvfbScreen, runs the demo or Magniva in a real window driven by an input script, and
 * compares what the window shows with the same program under the headless backend or a known
 * pixel. The Magniva tests first install the built programs into the temporary device with the
 * device tool. The covering and turning tests keep Magniva running with held_frames::hold and a
 * long wait, watch its window through XvfbScreen and eventually, then end it by sending a close to
 * its window-table entry and expect exit status 0.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "framework/platform/ipc/WindowClient.h"
#include "framework/platform/ipc/WindowTable.h"
#include "tests/support/Eventually.h"
#include "tests/support/HeldFrames.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XvfbScreen.h"

namespace fs = std::filesystem;

namespace {

// Tests that need this path skip, rather than fail, when it is missing.
constexpr const char* kXvfbProgram = "/usr/bin/Xvfb";

// Polls every 10 milliseconds, up to 1000 times or about ten seconds, and returns whether the path
// appeared. The server's socket file is the sign that the server is ready.
bool wait_for(const fs::path& path) {
    for (int i = 0; i < 1000 && !fs::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(path);
}

}  // namespace

// The demo program in a real SDL window on a virtual X server, driven by an
// input script on the real clock.
TEST(SdlWindow, ShowsFramesAndTakesInputUnderXvfb) {
    if (!fs::exists(kXvfbProgram)) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    // A display number from 150 to 249 chosen by process id, so test processes running at the same
    // time tend to get different servers. For example, pid 1234 gives :184.
    const std::string display = ":" + std::to_string(150 + getpid() % 100);
    Subprocess server({kXvfbProgram, display, "-screen", "0", "640x800x24", "-nolisten", "tcp"});
    // The socket for :184 is /tmp/.X11-unix/X184, and the program starts only once that socket
    // exists.
    ASSERT_TRUE(wait_for("/tmp/.X11-unix/X" + display.substr(1)));

    TempDevice device;
    const fs::path shot = device.root() / "frame.bmp";
    const fs::path script = device.root() / "script.txt";
    // The waits are longer than in the headless tests because this run uses the real clock.
    std::ofstream(script) << "wait 300\nkey Enter\nwait 300\nshot " << shot.string() << "\nquit\n";
    const auto run = run_subprocess(
        {OSTREL_DEMO},
        {"DISPLAY=" + display, "OSTREL_DISPLAY=sdl", "OSTREL_DEVICE=" + device.root().string(),
         "OSTREL_SCRIPT=" + script.string(),
         // The session-bus library SDL loads keeps allocations to the end.
         "ASAN_OPTIONS=detect_leaks=0"},
        60000);
    // The program's output is printed when the run fails.
    ASSERT_EQ(run.status, 0) << run.out;

    const auto frame = read_bmp_file(shot);
    ASSERT_TRUE(frame);
    // The pixel at row 320, column 240 must be 0x07E0, the value the headless test reads after
    // Enter.
    EXPECT_EQ(frame->row(320)[240], 0x07E0);
}

TEST(SdlWindow, WithoutADisplayTheProgramSaysSoAndEnds) {
    TempDevice device;
    // Empty DISPLAY and WAYLAND_DISPLAY leave SDL with no display. The program must exit with 1,
    // and its message must name the program and point to OSTREL_DISPLAY=headless.
    const auto run =
        run_subprocess({OSTREL_DEMO},
                       {"DISPLAY=", "WAYLAND_DISPLAY=", "OSTREL_DISPLAY=sdl",
                        "OSTREL_DEVICE=" + device.root().string(), "ASAN_OPTIONS=detect_leaks=0"},
                       20000, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("OstrelDemo: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("OSTREL_DISPLAY=headless"), std::string::npos) << run.out;
}

// Magniva, installed in a device, draws the same frames in a real window as
// headless: the menu level a tap opened, pixel for pixel.
TEST(SdlWindow, MagnivaShowsItsMenuInARealWindow) {
    if (!fs::exists(kXvfbProgram)) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    // Offset by 50 from the first test's formula so the two tests in one process use different
    // displays: pid 1234 gives :234 rather than :184.
    const std::string display = ":" + std::to_string(150 + (getpid() + 50) % 100);
    Subprocess server({kXvfbProgram, display, "-screen", "0", "640x800x24", "-nolisten", "tcp"});
    ASSERT_TRUE(wait_for("/tmp/.X11-unix/X" + display.substr(1)));

    TempDevice device;
    const std::string device_env = "OSTREL_DEVICE=" + device.root().string();
    // Installs the built programs into the device, so Magniva runs as installed there.
    ASSERT_EQ(run_subprocess({OSTREL_DEVICE_TOOL, "install", "--build", OSTREL_BUILD_DIR},
                             {device_env}, 60000)
                  .status,
              0);
    // Both runs share one script path and each call rewrites it, which works only because the runs
    // happen one after the other.
    auto play = [&](const char* backend, const fs::path& shot) {
        const fs::path script = device.root() / "script.txt";
        std::ofstream(script) << "wait 800\ntap 240 371\nwait 1000\nshot " << shot.string()
                              << "\nquit\n";
        return run_subprocess(
            {OSTREL_MAGNIVA},
            {"DISPLAY=" + display, std::string("OSTREL_DISPLAY=") + backend, device_env,
             "OSTREL_SCRIPT=" + script.string(), "ASAN_OPTIONS=detect_leaks=0"},
            60000, true);
    };
    const fs::path window_shot = device.root() / "window.bmp";
    const fs::path headless_shot = device.root() / "headless.bmp";
    // The window run comes first, and both runs must succeed before either shot is read.
    const auto window_run = play("sdl", window_shot);
    ASSERT_EQ(window_run.status, 0) << window_run.out;
    ASSERT_EQ(play("headless", headless_shot).status, 0);

    const auto window = read_bmp_file(window_shot);
    const auto headless = read_bmp_file(headless_shot);
    ASSERT_TRUE(window && headless);
    ASSERT_EQ(window->width, headless->width);
    ASSERT_EQ(window->height, headless->height);
    // Counts whole rows that differ: any differing pixel counts its row once, and the test expects
    // zero.
    int differing = 0;
    for (int y = 0; y < window->height; ++y) {
        differing += !std::equal(window->row(y), window->row(y) + window->width, headless->row(y));
    }
    EXPECT_EQ(differing, 0) << "rows that differ";
}

// Two programs' windows on a screen without a window manager. The one below
// rests while nothing moves; when the one on top ends, it shows its own
// frame again at once, not the pixels the other left behind, and a tap on it
// takes the focus and draws what it does.
TEST(SdlWindow, TheWindowBelowShowsItsOwnFrameWhenTheOneOnTopEnds) {
    // Its window pixels by title and its clicks are what the checks below rely on.
    XvfbScreen x;
    if (!x.running()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    TempDevice device;
    const fs::path root = device.root();
    const std::string device_env = "OSTREL_DEVICE=" + root.string();
    ASSERT_EQ(run_subprocess({OSTREL_DEVICE_TOOL, "install", "--build", OSTREL_BUILD_DIR},
                             {device_env}, 60000)
                  .status,
              0);
    // Writes a script under the given name in the device root and returns the environment that
    // plays it on the given backend on this screen.
    const auto env = [&](const char* backend, const std::string& name, const std::string& script) {
        std::ofstream(root / name) << script;
        return std::vector<std::string>{x.env(), std::string("OSTREL_DISPLAY=") + backend,
                                        device_env, "OSTREL_SCRIPT=" + (root / name).string(),
                                        "ASAN_OPTIONS=detect_leaks=0"};
    };
    // Magniva's menu as the headless display draws it, before and after a
    // tap on its first row.
    const fs::path menu_shot = root / "menu.bmp";
    const fs::path tapped_shot = root / "tapped.bmp";
    // One headless run gives both reference frames: the menu before the tap and the level after
    // it.
    ASSERT_EQ(run_subprocess(
                  {OSTREL_MAGNIVA},
                  env("headless", "headless.txt",
                      "wait 800\nshot " + menu_shot.string() + "\ntap 240 371\nwait 1000\nshot " +
                          tapped_shot.string() + "\nquit\n"),
                  60000)
                  .status,
              0);
    const auto own = read_bmp_file(menu_shot);
    const auto tapped = read_bmp_file(tapped_shot);
    ASSERT_TRUE(own && tapped);
    // Reads the Magniva window's current pixels; a missing window counts as not showing the frame.
    const auto shows = [&](const platform::Surface& frame) {
        const auto shown = x.window_pixels("Magniva");
        return shown && same_pixels(*shown, frame);
    };
    const auto shows_own_frame = [&] { return shows(*own); };

    // Magniva holds after its first frame, then waits 600000, so it ends only when its window is
    // closed.
    Subprocess magniva(
        {OSTREL_MAGNIVA},
        env("sdl", "below.txt", "wait 800\n" + held_frames::hold(root, "below") + "wait 600000\n"),
        true);
    // Waits for the frame held under the name below before checking what the window shows.
    ASSERT_TRUE(held_frames::frame_at(root, "below"));
    ASSERT_TRUE(eventually(shows_own_frame)) << "Magniva in its window";
    // The demo, started second, covers Magniva; it holds once and then quits.
    Subprocess demo({OSTREL_DEMO},
                    env("sdl", "top.txt", "wait 300\n" + held_frames::hold(root, "top") + "quit\n"),
                    true);
    // The demo must hide Magniva's frame first, or the redraw checked below would prove nothing.
    EXPECT_TRUE(eventually([&] { return !shows_own_frame(); })) << "the demo covers Magniva";
    ASSERT_TRUE(held_frames::frame_at(root, "top"));
    ASSERT_EQ(demo.wait(30000), 0) << demo.output();
    // Timed from the demo's exit, so the recorded property measures only how long Magniva took to
    // show its own frame again.
    const auto ended = std::chrono::steady_clock::now();

    EXPECT_TRUE(eventually(shows_own_frame)) << "Magniva's own frame again";
    RecordProperty("redrawn_within_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - ended)
                                        .count()));
    // A click through X, at the point the headless script tapped, must draw the same level the
    // headless run showed after its tap.
    ASSERT_TRUE(x.click("Magniva", 240, 371));
    EXPECT_TRUE(eventually([&] { return shows(*tapped); })) << "the tap's level, drawn";
    // Ends Magniva through its window-table entry, since its script would otherwise wait 600000;
    // the close must lead to exit 0.
    for (const auto& window : platform::enumerate_windows()) {
        if (window.class_name == u"HideraClass_Magniva") {
            EXPECT_TRUE(platform::send_close(window));
        }
    }
    EXPECT_EQ(magniva.wait(30000), 0) << magniva.output();
}

// A real window on a turned device: it starts with the turned size and
// shows the frame the headless display draws there; turned upright while it
// runs, it takes the upright size and shows the upright frame.
TEST(SdlWindow, TurningTheDeviceTurnsTheWindow) {
    XvfbScreen x;
    if (!x.running()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    TempDevice device;
    const fs::path root = device.root();
    const std::string device_env = "OSTREL_DEVICE=" + root.string();
    ASSERT_EQ(run_subprocess({OSTREL_DEVICE_TOOL, "install", "--build", OSTREL_BUILD_DIR},
                             {device_env}, 60000)
                  .status,
              0);
    // Sets the device's orientation with the device tool and is true when the tool exits 0.
    const auto turn = [&](const char* degrees) {
        return run_subprocess({OSTREL_DEVICE_TOOL, "state", "set", "orientation", degrees},
                              {device_env}, 30000)
                   .status == 0;
    };
    const auto env = [&](const char* backend, const std::string& name, const std::string& script) {
        std::ofstream(root / name) << script;
        return std::vector<std::string>{x.env(), std::string("OSTREL_DISPLAY=") + backend,
                                        device_env, "OSTREL_SCRIPT=" + (root / name).string(),
                                        "ASAN_OPTIONS=detect_leaks=0"};
    };
    // Turns the device, then takes a headless shot in that orientation. It uses EXPECT rather than
    // ASSERT because gtest's fatal assertions need a void function, and this lambda returns the
    // shot.
    const auto headless_shot = [&](const char* degrees, const std::string& name) {
        EXPECT_TRUE(turn(degrees));
        const fs::path shot = root / (name + ".bmp");
        EXPECT_EQ(run_subprocess({OSTREL_MAGNIVA},
                                 env("headless", name + ".txt",
                                     "wait 800\nshot " + shot.string() + "\nquit\n"),
                                 60000)
                      .status,
                  0);
        return read_bmp_file(shot);
    };
    // Upright first and turned last, so the device is still at 90 when the windowed Magniva
    // starts.
    const auto upright = headless_shot("0", "upright");
    const auto turned = headless_shot("90", "turned");
    ASSERT_TRUE(upright && turned);
    // A turned frame is 640 wide.
    ASSERT_EQ(turned->width, 640);

    Subprocess magniva({OSTREL_MAGNIVA},
                       env("sdl", "window.txt",
                           "wait 800\n" + held_frames::hold(root, "window") + "wait 600000\n"),
                       true);
    ASSERT_TRUE(held_frames::frame_at(root, "window"));
    // The size exactly; the pixels nearly all: the menu panel's rounded
    // corners blend over the frames drawn before them, and a turned program
    // has drawn other frames before than one that started so.
    std::string seen;
    // Polls until the window has the frame's exact size and fewer than one percent of its pixels
    // differ. seen keeps the last size or count for the failure message.
    const auto shows = [&](const platform::Surface& frame) {
        return eventually([&] {
            const auto shown = x.window_pixels("Magniva");
            if (!shown || shown->width != frame.width || shown->height != frame.height) {
                seen = shown ? std::to_string(shown->width) + "x" + std::to_string(shown->height)
                             : "nothing";
                return false;
            }
            int differing = 0;
            for (int y = 0; y < frame.height; ++y) {
                for (int column = 0; column < frame.width; ++column) {
                    differing += shown->row(y)[column] != frame.row(y)[column];
                }
            }
            seen = std::to_string(differing) + " pixels differ";
            // For 640 x 480 that is 307200 pixels, so fewer than 3072 may differ.
            return differing < frame.width * frame.height / 100;
        });
    };
    EXPECT_TRUE(shows(*turned)) << "on its side at the start: " << seen;
    // Turned upright while it runs, the window must take the upright size and show the upright
    // frame.
    ASSERT_TRUE(turn("0"));
    EXPECT_TRUE(shows(*upright)) << "upright once turned: " << seen;
    // Closing through the window table ends the 600000 wait, and the exit status must then be 0.
    for (const auto& window : platform::enumerate_windows()) {
        if (window.class_name == u"HideraClass_Magniva") {
            EXPECT_TRUE(platform::send_close(window));
        }
    }
    EXPECT_EQ(magniva.wait(30000), 0) << magniva.output();
}
