// Panemo's other screens end to end: opened from the home screen's icons and
// menus in a fresh device, with the other programs running beside it, and
// what they hand back (icons in the page file, programs started, programs
// closed or ended) checked from outside.

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/PanemoDevice.h"

namespace {

using namespace panemo_e2e;

// Where things lie on the default 480 x 640 screen in the default skin.
constexpr const char* kTapTaskIcon = "tap 420 65\n";
// The first cell's stop button in the task list.
constexpr const char* kTapFirstStop = "tap 148 148\n";
// The plus menu's "Add icon" row, and in its level the Files and the
// Favorites rows.
constexpr const char* kOpenFinder = "tap 60 65\nwait 1000\ntap 240 331\nwait 1000\ntap 240 379\n";
constexpr const char* kOpenFavorites =
    "tap 60 65\nwait 1000\ntap 240 331\nwait 1000\ntap 240 439\n";
// The first and the second row of the finder's and the favorites' lists.
constexpr const char* kTapFirstRow = "tap 200 42\n";
constexpr const char* kTapSecondRow = "tap 200 102\n";
// The calendar icon of the default first page, the calendar screen's Back
// button and the area of its list.
constexpr const char* kTapCalendar = "tap 180 500\n";
constexpr const char* kTapCalendarBack = "tap 88 72\n";
constexpr int kCalendarCell[4] = {120, 450, 240, 600};
constexpr int kCalendarList[4] = {40, 110, 440, 520};

// The icons of a page file as (kind, parameter), page after page; empty
// when the file does not read whole.
using Icons = std::vector<std::pair<std::string, std::string>>;
Icons icons_of(const std::string& file) {
    Icons icons;
    for (const PageIcon& icon : page_icons(file)) {
        icons.emplace_back(icon.kind, icon.parameter);
    }
    return icons;
}

// A local time of the device `seconds` from now, in the device tool's
// form: "2026-03-02T16:00" with the time, "2026-03-02" without.
std::string local_time(std::time_t seconds, bool with_time) {
    const std::time_t at = std::time(nullptr) + seconds;
    std::tm fields{};
    localtime_r(&at, &fields);
    char text[32];
    std::strftime(text, sizeof text, with_time ? "%Y-%m-%dT%H:%M" : "%Y-%m-%d", &fields);
    return text;
}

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
    std::string panemo_log() const { return program_log("Panemo"); }
    // The lines of a program's log, UTF-16 in the device's Temp folder.
    std::string program_log(const std::string& program) const {
        const std::string bytes = device.read_file("Temp/" + program + ".exe.txt");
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
    // The first words of the lines a tool printed: the oids of a list.
    static std::vector<std::string> first_words(const std::string& lines) {
        std::vector<std::string> words;
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) {
                words.push_back(line.substr(0, line.find_first_of(" \t")));
            }
        }
        return words;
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
    // Pellow brings its window to the front once its start is done, well
    // after the window exists: done after the shell's start, it would cover
    // the shell, which then draws nothing and takes no tap.
    ASSERT_TRUE(eventually([&] { return has(program_log("Pellow"), "start time2:"); }, 30000))
        << program_log("Pellow");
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

// A file chosen in the finder (in "My Documents", below the root) and a
// favourite chosen from the browser's favourites folder become a file icon
// and a URL icon in the page file: the file by its full path, the link by
// its name and its address without the ".url" file's line end.
TEST_F(PanemoScreens, AFileFromTheFinderAndAFavouriteBecomeIconsInThePageFile) {
    device.write_file("My Documents/Report.txt", "Quarterly report\r\n");
    device.write_file("Windows/Favorites/Aardvark.url",
                      "[InternetShortcut]\r\nURL=http://example.org/finder\r\n");
    // The root lists "Application Data" first, then "My Documents"; below
    // it the up row comes before the file. "Aardvark" sorts before the
    // other favourites.
    const auto run = run_subprocess(
        {OSTREL_PANEMO, "run"},
        scripted("wait 2000\n" + std::string(kOpenFinder) + "wait 1500\n" + kTapSecondRow +
                 "wait 1000\n" + kTapSecondRow + "wait 1500\n" + kOpenFavorites + "wait 1500\n" +
                 kTapFirstRow + "wait 1500\nquit\n"),
        60000, true);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto icons = icons_of(device.read_file(kPageFile));
    ASSERT_FALSE(icons.empty()) << "the page file reads whole";
    const Icons added = {
        {"file", "\\My Documents\\Report.txt"},
        {"url", "Aardvark|||||http://example.org/finder"},
    };
    ASSERT_GE(icons.size(), added.size());
    EXPECT_EQ(Icons(icons.end() - 2, icons.end()), added) << "appended in the order chosen";
}

// The calendar screen lists what the appointment model holds when it
// opens. An appointment the phone gains while the screen stands open
// reaches the model at once and the calendar icon's count at the next
// status tick; opened again, the screen lists it just as a start that had
// it from the beginning does.
TEST_F(PanemoScreens, AnAppointmentAddedWhileTheCalendarIsOpenIsListedWhenItOpensAgain) {
    log_on();
    // Only appointments of the test's own, so that the lists do not change
    // between the runs as the samples' times pass; the calendar icon opens
    // the screen only when something is coming.
    for (const std::string& oid : first_words(tool({"appointment", "list"}).out)) {
        ASSERT_EQ(tool({"appointment", "remove", oid}).status, 0) << oid;
    }
    const auto planning = tool({"appointment", "add", "--subject", "Planning", "--start",
                                local_time(2 * 24 * 3600, false) + "T10:00"});
    ASSERT_EQ(planning.status, 0) << planning.out;

    Subprocess shell(
        {OSTREL_PANEMO, "run"},
        scripted("wait 2000\n" + hold("home") + kTapCalendar + "wait 1500\n" + pause("opened") +
                 "wait 6000\n" + hold("ticked") + kTapCalendarBack + "wait 1500\n" +
                 hold("home_again") + kTapCalendar + "wait 1500\n" + hold("reopened") + "quit\n"),
        true);
    ASSERT_TRUE(shell.started());
    const auto home = frame_at("home");
    const auto opened = frame_at("opened");
    ASSERT_TRUE(home && opened);
    // Later today, or early tomorrow late at night: listed either way.
    const auto added = tool(
        {"appointment", "add", "--subject", "Finder review", "--start", local_time(20 * 60, true)});
    ASSERT_EQ(added.status, 0) << added.out;
    const std::string oid = first_words(added.out).at(0);
    ASSERT_TRUE(go_on("opened"));
    ASSERT_TRUE(frame_at("ticked"));
    EXPECT_TRUE(has(panemo_log(), "on_calendar_event_added for id: " + oid + "\n")) << panemo_log();
    const auto home_again = frame_at("home_again");
    const auto reopened = frame_at("reopened");
    ASSERT_TRUE(home_again && reopened);
    EXPECT_EQ(shell.wait(30000), 0) << shell.output();
    EXPECT_GT(differing_pixels(*home, *home_again, kCalendarCell), 20) << "the count went up";
    EXPECT_GT(differing_pixels(*opened, *reopened, kCalendarList), 1000)
        << "a caption and a row more";

    const auto again = run_subprocess({OSTREL_PANEMO, "run"},
                                      scripted("wait 2000\n" + std::string(kTapCalendar) +
                                               "wait 1500\n" + shot("loaded.bmp") + "quit\n"),
                                      60000, true);
    ASSERT_EQ(again.status, 0) << again.out;
    const auto loaded = frame("loaded.bmp");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(differing_pixels(*reopened, *loaded, kCalendarList), 0)
        << "listed with its time and subject as one read at the start";
}
