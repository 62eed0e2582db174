// The last row of a list in a panel is reached by touch on a turned phone,
// headless: the programs run in a fresh device laid on its side, the finger
// drags their list up and taps where the panel ends, just above its foot,
// and the row there does what it does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/io/MemoryWriter.h"
#include "tests/e2e/PanemoDevice.h"

using namespace panemo_e2e;

namespace {

// On the turned 640 x 480 screen a panel in the middle ends its list at
// about y 450: the middle of the panel's last row, once its list has been
// dragged to its end, lies at y 440. Two strokes up bring any of these
// lists to its end.
constexpr const char* kDragToEnd =
    "drag 320 420 320 120 300\nwait 1500\ndrag 320 420 320 120 300\nwait 1500\n";
constexpr const char* kTapLastRow = "tap 320 440\n";

class Reach : public PanemoDevice {
protected:
    void SetUp() override {
        PanemoDevice::SetUp();
        const auto set = tool({"state", "set", "orientation", "90"});
        ASSERT_EQ(set.status, 0) << set.out;
    }
};

}  // namespace

// Magniva's root menu: its last row, Close, ends the program, which
// otherwise would stand at its next shot until the test took it.
TEST_F(Reach, MagnivasCloseRowIsTappedOnATurnedPhone) {
    Subprocess magniva({OSTREL_MAGNIVA},
                       scripted(std::string("wait 800\n") + kDragToEnd + hold("menu") +
                                kTapLastRow + "wait 1000\n" + hold("still_open")),
                       true);
    ASSERT_TRUE(frame_at("menu")) << "the menu dragged to its end";
    EXPECT_EQ(magniva.wait(20000), 0) << "the tap chose another row than Close\n"
                                      << magniva.output();
}

// Pellow's menu over its conversations, which it dims: its last row,
// Cancel, closes the menu, and the conversations show as before it opened.
TEST_F(Reach, PellowsMenuCancelIsTappedOnATurnedPhone) {
    const auto run = run_subprocess(
        {OSTREL_PELLOW},
        scripted("wait 1500\n" + shot("list.bmp") + "tap 547 428\nwait 800\n" + kDragToEnd +
                 shot("menu.bmp") + kTapLastRow + "wait 1000\n" + shot("after.bmp") + "quit\n"),
        60000, true);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto list = frame("list.bmp");
    const auto menu = frame("menu.bmp");
    const auto after = frame("after.bmp");
    ASSERT_TRUE(list && menu && after);
    const int whole[4] = {0, 0, 640, 480};
    EXPECT_GT(differing_pixels(*list, *menu, whole), 640 * 480 / 2) << "the menu opened";
    EXPECT_LT(differing_pixels(*list, *after, whole), 640 * 480 / 100) << "the menu closed";
}

// The contact card of a contact with five numbers, three e-mail addresses
// and a web page, opened from its icon: its last row, the web page, opens
// the browser.
TEST_F(Reach, TheContactCardsWebPageIsTappedOnATurnedPhone) {
    const auto added = tool({"contact",        "add",
                             "--first",        "Anna",
                             "--last",         "Berg",
                             "--mobile",       "+15550100",
                             "--BusinessTel",  "+15550101",
                             "--Business2Tel", "+15550102",
                             "--HomeTel",      "+15550103",
                             "--Home2Tel",     "+15550104",
                             "--Email1",       "anna@one.example",
                             "--Email2",       "anna@two.example",
                             "--Email3",       "anna@three.example",
                             "--WebPage",      "http://anna.example/"});
    ASSERT_EQ(added.status, 0) << added.out;
    std::string id = added.out;
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) {
        id.pop_back();
    }
    foundation::MemoryWriter writer;
    const std::vector<PageIcon> icons = {{0, "plus", ""}, {0, "contact", id}, {0, "task", ""}};
    foundation::write_int(writer, static_cast<int>(icons.size()), 4);
    for (const PageIcon& icon : icons) {
        foundation::write_int(writer, icon.page, 4);
        foundation::write_string(writer, platform::utf8_to_utf16(icon.kind));
        foundation::write_string(writer, platform::utf8_to_utf16(icon.parameter));
    }
    device.write_file(kPageFile, std::string(writer.bytes.begin(), writer.bytes.end()));

    // Turned, the first page has five columns of 128 pixels: the contact's
    // icon is in the second. The card's list ends above its Back button, at
    // about y 370: the finger drags it from above Back, and its last row's
    // middle lies at y 330.
    const auto run = run_subprocess(
        {OSTREL_PANEMO, "run"},
        scripted(std::string("wait 2000\ntap 192 65\nwait 1500\n") +
                 "drag 320 340 320 40 300\nwait 1500\ndrag 320 340 320 40 300\nwait 1500\n"
                 "tap 320 330\nwait 1000\nquit\n"),
        60000, true);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(has(journal(), "start \\Windows\\iexplore.exe http://anna.example/")) << journal();
}
