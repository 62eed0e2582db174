// The signals that ask a process to end (SIGTERM, SIGINT, SIGHUP) end every
// program through its normal close, on every display: what it keeps at its
// end is saved, its window leaves the window table and its socket the run
// folder, and it exits with 0.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/foundation/registry/Registry.h"
#include "tests/e2e/PanemoDevice.h"

using namespace foundation;

namespace {

using namespace panemo_e2e;

constexpr const char* kXvfbServer = "/usr/bin/Xvfb";
constexpr const char16_t* kInboxSettings =
    u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Inbox\\Settings";
constexpr const char* kStartupShortcut = "Windows/StartUp/kq_select.exe";
// Magniva's "default keyboard" row on the default 480 x 640 screen.
constexpr const char* kTapDefaultKeyboard = "tap 240 311\n";

class SignalEnd : public PanemoDevice {
protected:
    // One program's run: started as its launcher would start it, ready
    // when `ready` says so, then sent the signal.
    struct Case {
        const char* program;
        const char* entry;
        const char16_t* window_class;
        std::vector<std::string> args;
        int signal;
        std::function<bool()> ready;
        // What the close must have left behind.
        std::function<void()> check_saved;
    };

    std::unique_ptr<Subprocess> start(const Case& c, std::vector<std::string> extra) const {
        extra.push_back(std::string("OSTREL_APP=") + c.entry);
        std::vector<std::string> argv = {c.program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        return std::make_unique<Subprocess>(argv, extra, true);
    }

    // The files of the run folder named after a process: its window table
    // entries and its window sockets.
    std::vector<std::string> run_files_of(pid_t pid) const {
        const std::string mark = "-" + std::to_string(pid) + "-";
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(device.root() / "run")) {
            const std::string name = item.path().filename().string();
            if (has(name, mark)) {
                names.push_back(name);
            }
        }
        return names;
    }

    void end_by_signal(const Case& c, const std::vector<std::string>& extra) const {
        SCOPED_TRACE(std::string(c.program) + " signal " + std::to_string(c.signal));
        const auto program = start(c, extra);
        ASSERT_TRUE(program->started());
        ASSERT_TRUE(eventually([&] { return window_of(c.window_class) && c.ready(); }, 30000))
            << program->output();
        ASSERT_FALSE(run_files_of(program->pid()).empty()) << "the window is registered";
        ASSERT_TRUE(program->send_signal(c.signal));
        EXPECT_EQ(program->wait(30000), 0) << program->output();
        EXPECT_EQ(run_files_of(program->pid()), std::vector<std::string>{});
        c.check_saved();
    }

    bool exists(const std::string& relative) const { return fs::exists(device.host(relative)); }
};

}  // namespace

// Headless, each program with one of the signals (the demo with each): the
// shell saves its pages again, Pellow with its alerts off takes back the
// system settings it changed, and each leaves the device tidy.
TEST_F(SignalEnd, EveryProgramClosesOnTheEndSignalsHeadless) {
    // Pellow's own alerts off: at its close it gives the system's back.
    ASSERT_EQ(
        tool({"reg", "set", "HKEY_CURRENT_USER\\Software\\Ostrel\\Pellow", "Alerts", "dword:0"})
            .status,
        0);
    const auto nothing = [] {};
    const auto always = [] { return true; };
    const auto pellow_changed_settings = [] {
        uint32_t value = 0;
        return registry_read_dword(kInboxSettings, u"SMSNoSentMsg", value) && value == 1;
    };
    const std::vector<Case> cases = {
        {OSTREL_PANEMO,
         "\\Program Files\\Ostrel\\Panemo\\Panemo.exe",
         u"HideraClass_Panemo",
         {"run"},
         SIGTERM,
         // The home screen saves its pages when it has loaded them; the
         // file is taken away to see it saved again at the close.
         [&] { return exists(kPageFile) && fs::remove(device.host(kPageFile)); },
         [&] {
             EXPECT_FALSE(kinds_by_page(device.read_file(kPageFile)).empty())
                 << "the pages are saved and read whole";
         }},
        {OSTREL_PELLOW,
         "\\Program Files\\Ostrel\\Pellow\\Pellow.exe",
         u"HideraClass_Pellow",
         {},
         SIGINT,
         pellow_changed_settings,
         [] {
             uint32_t value = 0;
             EXPECT_FALSE(registry_read_dword(kInboxSettings, u"SMSNoSentMsg", value));
         }},
        {OSTREL_MAGNIVA,
         "\\Program Files\\Ostrel\\Magniva\\Magniva.exe",
         u"HideraClass_Magniva",
         {},
         SIGHUP,
         always,
         nothing},
        {OSTREL_DEMO,
         "\\Program Files\\Ostrel\\OstrelDemo\\OstrelDemo.exe",
         u"HideraClass_OstrelDemo",
         {},
         SIGTERM,
         always,
         nothing},
        {OSTREL_DEMO,
         "\\Program Files\\Ostrel\\OstrelDemo\\OstrelDemo.exe",
         u"HideraClass_OstrelDemo",
         {},
         SIGINT,
         always,
         nothing},
        {OSTREL_DEMO,
         "\\Program Files\\Ostrel\\OstrelDemo\\OstrelDemo.exe",
         u"HideraClass_OstrelDemo",
         {},
         SIGHUP,
         always,
         nothing},
    };
    for (const Case& c : cases) {
        end_by_signal(c, env());
    }
}

// In a real SDL window on a virtual X server: Magniva, its default keyboard
// switched on by the user, writes the start-up entry as it closes on the
// signal, long before its script would have gone on.
TEST_F(SignalEnd, MagnivaClosesOnTheEndSignalsInARealWindow) {
    if (!fs::exists(kXvfbServer)) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const std::string display = ":" + std::to_string(150 + (getpid() + 75) % 100);
    Subprocess server({kXvfbServer, display, "-screen", "0", "640x800x24", "-nolisten", "tcp"});
    ASSERT_TRUE(eventually([&] { return fs::exists("/tmp/.X11-unix/X" + display.substr(1)); }));
    // SDL leaves SIGHUP alone and turns SIGINT into its own quit event.
    for (const int signal : {SIGHUP, SIGINT}) {
        fs::remove(device.host(kStartupShortcut));
        fs::remove(device.root() / "late.bmp");
        std::vector<std::string> extra =
            scripted("wait 800\n" + std::string(kTapDefaultKeyboard) + "wait 800\n" +
                     hold("toggled") + "wait 60000\n" + shot("late.bmp") + "quit\n");
        for (std::string& variable : extra) {
            if (variable.starts_with("OSTREL_DISPLAY=")) {
                variable = "OSTREL_DISPLAY=sdl";
            }
        }
        extra.push_back("DISPLAY=" + display);
        const Case magniva{OSTREL_MAGNIVA,
                           "\\Program Files\\Ostrel\\Magniva\\Magniva.exe",
                           u"HideraClass_Magniva",
                           {},
                           signal,
                           [&] { return frame_at("toggled") != nullptr; },
                           [&] {
                               EXPECT_TRUE(exists(kStartupShortcut)) << "saved at the close";
                               EXPECT_FALSE(fs::exists(device.root() / "late.bmp"))
                                   << "the script did not go on";
                           }};
        end_by_signal(magniva, extra);
    }
}
