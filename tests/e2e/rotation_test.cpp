// The programs on a turned device, headless: each one started with the
// device on its side and each one turned while it runs draws the whole
// turned screen, laid out for it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/PanemoDevice.h"

using namespace panemo_e2e;

namespace {

struct Program {
    const char* name;
    std::vector<std::string> start;
    // How long its first screen takes to settle after the start.
    const char* settle;
    // The rows from the top that agree whether it started turned or was
    // turned while it ran. Magniva's menu, turned while it shows its first
    // row, keeps that row at its top, as the menu started turned shows it.
    int same_rows;
};

const Program kPrograms[] = {
    {"Panemo", {OSTREL_PANEMO, "run"}, "wait 2000\n", 480},
    {"Pellow", {OSTREL_PELLOW}, "wait 1500\n", 480},
    {"Magniva", {OSTREL_MAGNIVA}, "wait 800\n", 480},
};

// The part of the turned screen beyond the upright screen's width.
constexpr int kBeyondUpright[4] = {480, 0, 640, 480};

// The pixels inside a rectangle (left, top, right, bottom) that are not
// black: what a program drew there.
int drawn_pixels(const platform::Surface& frame, const int box[4]) {
    const auto black = platform::create_surface(frame.width, frame.height);
    return differing_pixels(frame, *black, box);
}

class Rotation : public PanemoDevice {
protected:
    void turn(int degrees) {
        const auto set = tool({"state", "set", "orientation", std::to_string(degrees)});
        ASSERT_EQ(set.status, 0) << set.out;
    }
};

}  // namespace

// The same program gives the same picture whether the device was on its
// side at the start or turned while it ran, and that picture fills the
// turned screen.
TEST_F(Rotation, EachProgramStartedTurnedOrTurnedWhileRunningFillsTheTurnedScreen) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const std::string name = program.name;
        turn(90);
        const auto started = run_subprocess(
            program.start, scripted(program.settle + shot(name + "_started.bmp")), 60000, true);
        ASSERT_EQ(started.status, 0) << started.out;
        const auto turned_start = frame(name + "_started.bmp");
        ASSERT_TRUE(turned_start);
        EXPECT_EQ(turned_start->width, 640);
        EXPECT_EQ(turned_start->height, 480);
        EXPECT_GT(drawn_pixels(*turned_start, kBeyondUpright), 1000) << "laid out on its side";

        // The second hold keeps the program from going on before the device
        // is turned: the change waits in its queue until the hold is read.
        turn(0);
        Subprocess running(
            program.start,
            scripted(program.settle + hold(name + "_upright") + hold(name + "_barrier") +
                     program.settle + shot(name + "_turned.bmp") + "quit\n"),
            true);
        const auto upright = frame_at(name + "_upright");
        ASSERT_TRUE(upright) << running.output();
        EXPECT_EQ(upright->width, 480);
        EXPECT_EQ(upright->height, 640);
        turn(90);
        ASSERT_TRUE(frame_at(name + "_barrier"));
        ASSERT_EQ(running.wait(60000), 0) << running.output();
        const auto turned = frame(name + "_turned.bmp");
        ASSERT_TRUE(turned);
        ASSERT_EQ(turned->width, 640);
        ASSERT_EQ(turned->height, 480);
        // A clock's minute may turn over between the two runs: nearly all
        // pixels agree.
        const int same[4] = {0, 0, 640, program.same_rows};
        EXPECT_LT(differing_pixels(*turned, *turned_start, same), 640 * 480 / 50);
        turn(0);
    }
}

// On its side the home screen's first page has five columns of 128 pixels,
// each icon in the middle of its cell: its third icon, SMS, spans about x
// 276 to 364. Upright, x 350 falls between the third and fourth icons; four
// columns stretched over the turned width would put it left of the third.
TEST_F(Rotation, TheHomeScreenOnItsSideHasFiveColumns) {
    PellowGuard guard;
    turn(90);
    const auto run = run_subprocess(
        {OSTREL_PANEMO, "run"}, scripted("wait 2000\ntap 350 65\nwait 1500\nquit\n"), 60000, true);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(eventually([&] {
        return has(journal(), "start \\Program Files\\Ostrel\\Pellow\\Pellow.exe");
    })) << journal();
}

// A popup open when the phone turns (Pellow's menu) has the program's turned
// screen behind it, darkened, not the upright picture with a black strip
// beside it.
TEST_F(Rotation, APopupTurnedWithTheProgramHasItsTurnedScreenBehind) {
    Subprocess pellow({OSTREL_PELLOW},
                      scripted("wait 1500\ntap 388 588\nwait 800\n" + hold("menu") + hold("turn") +
                               "wait 1000\n" + shot("menu_turned.bmp") + "quit\n"),
                      true);
    ASSERT_TRUE(frame_at("menu")) << pellow.output();
    turn(90);
    ASSERT_TRUE(frame_at("turn"));
    ASSERT_EQ(pellow.wait(60000), 0) << pellow.output();
    const auto turned = frame("menu_turned.bmp");
    ASSERT_TRUE(turned);
    ASSERT_EQ(turned->width, 640);
    // Beside the menu at the right edge: the list, darkened.
    constexpr int kRightEdge[4] = {620, 30, 640, 450};
    EXPECT_GT(drawn_pixels(*turned, kRightEdge), 4000);
    turn(0);
}
