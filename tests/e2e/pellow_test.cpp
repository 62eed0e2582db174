// Pellow end to end: the built program in a fresh device with messages,
// headless, checked through its log and its frames.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/platform/ipc/WindowTable.h"
#include "framework/platform/text/Unicode.h"
#include "tests/sms/SmsDevice.h"
#include "tests/support/Subprocess.h"

using namespace pellow;

namespace fs = std::filesystem;

namespace {

// Sets up a fresh device that holds a copy of the program's installed content, then runs the built
// program headless and checks its log and the frames it saves. SetUp copies every file under
// OSTREL_PELLOW_DIR except one named pellow into the device's program folder. env, scripted and
// shot build the environment and script lines that each run takes. log turns the device's UTF-16
// log into UTF-8 so the tests can search it.
class Pellow : public SmsDevice {
protected:
    void SetUp() override {
        SmsDevice::SetUp();
        // The content as installed, beside which the program runs.
        const fs::path target = device.host("Program Files/Ostrel/Pellow");
        fs::create_directories(target);
        fs::permissions(target, fs::perms::owner_all, fs::perm_options::replace);
        const fs::path source = OSTREL_PELLOW_DIR;
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            const fs::path relative = fs::relative(entry.path(), source);
            if (entry.is_directory()) {
                fs::create_directories(target / relative);
            } else if (relative != "pellow") {
                // copy_file throws if the target already exists, so this copy relies on the device
                // being fresh for each test.
                fs::copy_file(entry.path(), target / relative);
            }
        }
    }

    // Points the program at this device's root and the headless display; scripted builds on top of
    // it.
    std::vector<std::string> env() const {
        return {"OSTREL_DEVICE=" + device.root().string(), "OSTREL_DISPLAY=headless"};
    }
    // Each call overwrites the same script.txt in the device root, so only the latest script
    // reaches a run.
    std::vector<std::string> scripted(const std::string& script) const {
        const fs::path file = device.root() / "script.txt";
        std::ofstream(file) << script;
        std::vector<std::string> extra = env();
        extra.push_back("OSTREL_SCRIPT=" + file.string());
        return extra;
    }
    // The shot path lies inside the device root, so the test can check afterwards with fs::exists
    // that the program wrote the frame.
    std::string shot(const std::string& name) const {
        return "shot " + (device.root() / name).string() + "\n";
    }
    // Converts to UTF-8 so the tests can search with std::string::find.
    std::string log() { return platform::utf16_to_utf8(take_log()); }
};

bool pellow_text_has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST_F(Pellow, StartsOnItsListBehindTheSplash) {
    receive(u"Anna", u"+79161234567", u"Are you coming?");
    const auto run =
        run_subprocess({OSTREL_PELLOW}, scripted("wait 1500\n" + shot("list.bmp")), 60000, true);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string text = log();
    EXPECT_TRUE(pellow_text_has(text, "total_load_time:")) << text;
    EXPECT_TRUE(pellow_text_has(text, "start time2:")) << text;
    // Each lap is logged where the step it names ends: time1 the instance
    // check, time2 the application, time3 the controller.
    size_t at = 0;
    // Each step is searched from where the previous one was found, so the order is enforced: for
    // example, if "time2: " were logged only before "Application::Application()", the search for
    // it would fail.
    for (const char* step : {"show_running_instance_open_bracket cmd_line=", "time1: ",
                             "Application::Application()", "time2: ", "time3:"}) {
        const size_t found = text.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " after " << at << ":\n" << text;
        at = found;
    }
    EXPECT_FALSE(pellow_text_has(text, "form_alert")) << "the user looks at the list";
    EXPECT_TRUE(fs::exists(device.root() / "list.bmp"));
}

TEST_F(Pellow, AMessageStartWithoutARunningInstanceShowsOnlyTheAlert) {
    receive(u"Anna", u"+79161234567", u"Are you coming?");
    const auto run = run_subprocess({OSTREL_PELLOW, "message"},
                                    scripted("wait 1000\n" + shot("alert.bmp")), 60000, true);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string text = log();
    EXPECT_TRUE(pellow_text_has(text, "form_alert message:Are you coming?")) << text;
    // A message start with no running instance never reaches the list's timing line.
    EXPECT_FALSE(pellow_text_has(text, "start time1:")) << "no list behind the alert";
    EXPECT_TRUE(fs::exists(device.root() / "alert.bmp"));
}

TEST_F(Pellow, ASecondStartHandsItsCommandLineToTheFirst) {
    Subprocess first({OSTREL_PELLOW}, env());
    ASSERT_TRUE(first.started());
    bool window = false;
    // Polls for up to 1000 rounds of 10 ms until a window of the expected class exists.
    for (int i = 0; i < 1000 && !window; ++i) {
        for (const auto& entry : platform::enumerate_windows()) {
            window = window || entry.class_name == u"HideraClass_Pellow";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(window);
    // The second start must exit cleanly once it has handed over its command line.
    EXPECT_EQ(run_subprocess({OSTREL_PELLOW, "open:+79990001122"}, env(), 30000).status, 0);
    std::string text;
    // Collects the log at 10 ms intervals until the running instance reports the handed action, or
    // until 1000 rounds have passed.
    for (int i = 0; i < 1000 && !pellow_text_has(text, "view_action:open:+79990001122"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text += log();
    }
    EXPECT_TRUE(pellow_text_has(text, "on_other_instance_started:open:+79990001122")) << text;
    EXPECT_TRUE(pellow_text_has(text, "view_action:open:+79990001122")) << text;
    // The second start added its lines to the running instance's log and
    // emptied nothing: the first start's lines are still there, and the
    // running program's lines and the second start's follow without a gap.
    const std::u16string whole = utf16_text(device.read_file("Temp/Pellow.exe.txt"));
    // A NUL in the UTF-16 text would mean a zero-filled stretch between writes.
    EXPECT_EQ(whole.find(u'\0'), std::u16string::npos) << "no hole in the log";
    const std::string all = platform::utf16_to_utf8(whole);
    const size_t first_start = all.find("time1: ");
    const size_t handed = all.find("cmd_line=open:+79990001122");
    EXPECT_NE(first_start, std::string::npos) << all;
    EXPECT_NE(handed, std::string::npos) << all;
    // The first start's lap must come before the handed command line, so the earlier lines were
    // kept.
    EXPECT_LT(first_start, handed) << all;
}
