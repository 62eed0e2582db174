// Panemo's other screens end to end: opened from the home screen's icons and
// menus in a fresh device, with the other programs running beside it, and
// what they hand back (icons in the page file, programs started, programs
// closed or ended) checked from outside.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/PanemoDevice.h"

namespace {

using namespace panemo_e2e;

// Where things lie on the default 480 x 640 screen in the default skin.
constexpr const char* kTapTaskIcon = "tap 420 65\n";
// The first cell's stop button in the task list.
constexpr const char* kTapFirstStop = "tap 148 148\n";

class PanemoScreens : public PanemoDevice {
protected:
    // A program started as the launcher starts it, without a script: it
    // runs in real time until it is closed or ended.
    std::unique_ptr<Subprocess> start_program(const std::string& host, const std::string& app,
                                              const std::string& word = {}) const {
        std::vector<std::string> extra = env();
        extra.push_back("OSTREL_APP=" + app);
        std::vector<std::string> argv = {host};
        if (!word.empty()) {
            argv.push_back(word);
        }
        auto program = std::make_unique<Subprocess>(argv, extra, true);
        return program;
    }
    // A point of the script where the program stands still while the test
    // looks: stop_at returns once it got there, go_on lets it go on.
    std::string pause(const std::string& name) const { return hold(name) + hold(name + "_go"); }
    bool stop_at(const std::string& name) const { return frame_at(name) != nullptr; }
    bool go_on(const std::string& name) const { return frame_at(name + "_go") != nullptr; }
    // The lines of Panemo's log (on through the registry before it starts).
    std::string panemo_log() const {
        const std::string bytes = device.read_file("Temp/Panemo.exe.txt");
        std::u16string text;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                                 static_cast<uint8_t>(bytes[i + 1]) << 8));
        }
        return platform::utf16_to_utf8(text);
    }
    void log_on() const {
        ASSERT_EQ(
            tool({"reg", "set", "HKEY_CURRENT_USER\\Software\\Ostrel", "Log", "dword:1"}).status,
            0);
    }
    // The titles of the tasks of the task list's last refresh.
    std::vector<std::string> last_listed_titles() const {
        const std::string log = panemo_log();
        const size_t start = log.rfind("load_icons\n");
        std::vector<std::string> titles;
        if (start == std::string::npos) {
            return titles;
        }
        for (const char* title : {"Magniva", "OstrelDemo", "Pellow"}) {
            const size_t at = log.find(std::string(" ") + title + "   icon = ", start);
            if (at != std::string::npos) {
                titles.push_back(title);
            }
        }
        return titles;
    }
};

}  // namespace

// With Magniva, Pellow and a program that will not close running, the task
// list shows the three; stop closes Magniva and its cell goes; the program
// that refuses is ended by a second press on its stop button.
TEST_F(PanemoScreens, TheTaskListClosesAProgramAndEndsOneThatIgnoresTheClose) {
    log_on();
    auto magniva = start_program(OSTREL_MAGNIVA, "\\Program Files\\Ostrel\\Magniva\\Magniva.exe");
    auto pellow = start_program(OSTREL_PELLOW, "\\Program Files\\Ostrel\\Pellow\\Pellow.exe");
    auto stubborn = start_program(
        OSTREL_DEMO, "\\Program Files\\Ostrel\\OstrelDemo\\OstrelDemo.exe", "stubborn");
    ASSERT_TRUE(eventually([] {
        return window_of(u"HideraClass_Magniva") && window_of(u"HideraClass_Pellow") &&
               window_of(u"HideraClass_OstrelDemo");
    }));
    Subprocess shell({OSTREL_PANEMO, "run"},
                     scripted("wait 2000\n" + std::string(kTapTaskIcon) + "wait 1500\n" +
                              pause("tasks") + kTapFirstStop + "wait 500\n" + pause("asked") +
                              "wait 1000\n" + pause("closed") + kTapFirstStop + "wait 500\n" +
                              kTapFirstStop + "wait 1000\n" + pause("ended") + "quit\n"),
                     true);
    ASSERT_TRUE(shell.started());
    ASSERT_TRUE(stop_at("tasks"));
    EXPECT_EQ(last_listed_titles(), (std::vector<std::string>{"Magniva", "OstrelDemo", "Pellow"}));

    ASSERT_TRUE(go_on("tasks") && stop_at("asked"));
    EXPECT_EQ(magniva->wait(20000), 0) << "Magniva closed when asked";
    EXPECT_FALSE(window_of(u"HideraClass_Magniva"));
    ASSERT_TRUE(go_on("asked") && stop_at("closed"));
    EXPECT_EQ(last_listed_titles(), (std::vector<std::string>{"OstrelDemo", "Pellow"}));

    ASSERT_TRUE(go_on("closed") && stop_at("ended"));
    EXPECT_NE(stubborn->wait(20000), 0) << "ended, not closed";
    EXPECT_FALSE(window_of(u"HideraClass_OstrelDemo"));
    EXPECT_EQ(last_listed_titles(), (std::vector<std::string>{"Pellow"}));
    EXPECT_TRUE(window_of(u"HideraClass_Pellow")) << "the others are left alone";
    ASSERT_TRUE(go_on("ended"));
    EXPECT_EQ(shell.wait(30000), 0) << shell.output();
}
