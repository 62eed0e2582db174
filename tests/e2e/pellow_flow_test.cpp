// Pellow's flows end to end: the program installed in a fresh device,
// `ostrel-device` as the outside world and an input script as the user.
// A script's shot into a FIFO holds the program until the test has read the
// frame, so the outside world can act while the program waits at a known step.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/PresentedFrame.h"
#include "framework/platform/ipc/WindowClient.h"
#include "framework/platform/ipc/WindowTable.h"
#include "framework/platform/text/Unicode.h"
#include "tests/e2e/AlertFrames.h"
#include "tests/sms/SmsDevice.h"
#include "tests/support/Eventually.h"
#include "tests/support/HeldFrames.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XvfbScreen.h"

using namespace foundation;
using namespace pellow;

namespace fs = std::filesystem;

namespace {

using alert_frames::kLogLine;
using alert_frames::popup_over;
using alert_frames::same_below_log_line;

constexpr const char* kUnreadCountKey = "HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread";
constexpr const char* kPellowKey = "HKEY_CURRENT_USER\\Software\\Ostrel\\Pellow";
// The conversation screen's Send (with the input panel up) and Back buttons
// on the 480x640 screen.
constexpr const char* kTapSend = "tap 400 504\n";
constexpr const char* kTapBack = "tap 50 36\n";
// The main screen's Menu button and the main menu's rows.
constexpr const char* kTapMenu = "tap 388 588\n";
constexpr const char* kTapExit = "tap 390 161\n";
constexpr const char* kTapMinimize = "tap 298 161\n";
constexpr const char* kTapAlerts = "tap 240 235\n";
constexpr const char* kTapExport = "tap 240 355\n";
// The conversation's menu and a message's menu.
constexpr const char* kTapChatMenu = "tap 430 36\n";
constexpr const char* kTapInsertContact = "tap 240 341\n";
constexpr const char* kTapTemplates = "tap 240 401\n";
constexpr const char* kTapDeleteChat = "tap 240 461\n";
constexpr const char* kTapReallyDelete = "tap 240 317\n";
const std::string kTapDeleteMessage = "tap 240 251\n";
const std::string kTapForward = "tap 240 311\n";
constexpr const char* kTapRecipients = "tap 240 161\n";
// The recipients and contacts screens' Close button.
constexpr const char* kTapClose = "tap 240 588\n";
const std::string kTapSendAgain = "tap 240 371\n";
// The fourth of the default templates, "On my way!".
constexpr const char* kTapFourthTemplate = "tap 240 416\n";
constexpr const char* kAnna = "+79161234567";

std::optional<platform::WindowEntry> window_entry_of(const WString& program) {
    for (auto& entry : platform::enumerate_windows()) {
        if (entry.class_name == u"HideraClass_" + program) {
            return std::move(entry);
        }
    }
    return std::nullopt;
}

bool pellow_window() {
    return window_entry_of(u"Pellow").has_value();
}

// The program of the window in front, and whether a program's window is on
// the device's screen at all.
WString front_program() {
    const auto front = platform::foreground_window();
    return front ? front->title : WString();
}
bool on_screen(const WString& program) {
    for (const auto& window : platform::screen_windows()) {
        if (window.title == program) {
            return true;
        }
    }
    return false;
}

bool flow_text_has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The environment of a headless program on a phone of a small disk, playing
// script, kept in script_file (outside the small disk, which may be full).
std::vector<std::string> small_disk_env(const fs::path& phone, const fs::path& script_file,
                                        const std::string& script) {
    std::ofstream(script_file) << script;
    return {"OSTREL_DEVICE=" + phone.string(), "OSTREL_DISPLAY=headless",
            "ASAN_OPTIONS=detect_leaks=0", "OSTREL_SCRIPT=" + script_file.string()};
}

// The pixels of the smileys' yellow faces between two lines of a frame: the
// one thing of a smiley that no text or panel of the skin shows.
int smiley_pixels(const platform::Surface& frame, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const uint16_t pixel = frame.row(y)[x];
            count += (pixel >> 11) >= 24 && ((pixel >> 5) & 63) >= 40 && (pixel & 31) <= 12;
        }
    }
    return count;
}

class PellowFlow : public SmsDevice {
protected:
    void SetUp() override {
        SmsDevice::SetUp();
        // The system's programs too: tmail sends what Pellow puts in the Outbox.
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
    // A message arrives; a Pellow its notification starts plays the script.
    void receive_playing(const std::string& text, const std::string& script) {
        const auto received =
            tool({"sms", "receive", "--from", kAnna, "--text", text}, scripted(script));
        ASSERT_EQ(received.status, 0) << received.out;
    }
    void add_anna() {
        ASSERT_EQ(
            tool({"contact", "add", "--first", "Anna", "--last", "Petrova", "--mobile", kAnna})
                .status,
            0);
    }
    // A registry value as `reg get` prints it.
    std::string reg(const std::string& key, const std::string& value) const {
        std::string out = tool({"reg", "get", key, value}).out;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
            out.pop_back();
        }
        return out;
    }
    std::string journal() const { return device.read_file("../journal.log"); }
    std::string sms_list(const std::string& folder) const {
        return tool({"sms", "list", "--folder", folder}).out;
    }
    std::vector<std::string> scripted(const std::string& script) const {
        const fs::path file = device.root() / "script.txt";
        std::ofstream(file) << script;
        std::vector<std::string> extra = env();
        extra.push_back("OSTREL_SCRIPT=" + file.string());
        return extra;
    }
    // A shot the program waits at until the test reads it.
    std::string hold(const std::string& name) const {
        return held_frames::hold(device.root(), name);
    }
    std::string shot(const std::string& name) const {
        return "shot " + (device.root() / name).string() + "\n";
    }
    // The frame of a hold, once the program has reached it; null when it
    // did not within the time.
    std::unique_ptr<platform::Surface> frame_at(const std::string& name, int timeout_ms = 20000) {
        return held_frames::frame_at(device.root(), name, timeout_ms);
    }
    std::string log() { return platform::utf16_to_utf8(take_log()); }
    // The log of the last program start, which begins the file anew.
    std::string whole_log() const {
        return platform::utf16_to_utf8(utf16_text(device.read_file("Temp/Pellow.exe.txt")));
    }
    fs::file_time_type cache_written() const {
        return fs::last_write_time(device.host("Program Files/Ostrel/Pellow/cache"));
    }
    std::string cache() const { return device.read_file("Program Files/Ostrel/Pellow/cache"); }

    // The environment of a program on the real window's screen of x, or
    // headless without it, playing a script kept in a file of that name.
    std::vector<std::string> playing(XvfbScreen* x, const std::string& name,
                                     const std::string& script) const {
        const fs::path file = device.root() / name;
        std::ofstream(file) << script;
        std::vector<std::string> extra = env();
        extra.push_back("OSTREL_SCRIPT=" + file.string());
        if (x) {
            for (std::string& variable : extra) {
                if (variable.starts_with("OSTREL_DISPLAY=")) {
                    variable = "OSTREL_DISPLAY=sdl";
                }
            }
            extra.push_back(x->env());
        }
        return extra;
    }

    void minimise_and_start_again(XvfbScreen* x);
    void alerts_over_panemo(XvfbScreen* x);
};

// Magniva's window below Pellow's; Pellow's main menu minimises it. In a real
// window Magniva waits on its own, so that it can draw itself when it is
// uncovered, and is closed at the end.
void PellowFlow::minimise_and_start_again(XvfbScreen* x) {
    Subprocess magniva(
        {OSTREL_MAGNIVA},
        playing(x, "magniva.txt",
                "wait 800\n" + hold("magniva") + (x ? "wait 600000\n" : hold("magniva_end"))),
        true);
    const auto below = frame_at("magniva");
    ASSERT_TRUE(below);
    Subprocess pellow(
        {OSTREL_PELLOW},
        playing(x, "pellow.txt",
                "wait 1500\n" + std::string(kTapMenu) + "wait 800\n" + kTapMinimize + "wait 500\n" +
                    hold("minimised") + hold("again") + "wait 800\n" + hold("back") + hold("done")),
        true);
    ASSERT_TRUE(frame_at("minimised"));
    EXPECT_EQ(front_program(), u"Magniva") << "the window below is in front";
    EXPECT_FALSE(on_screen(u"Pellow"));
    ASSERT_TRUE(window_entry_of(u"Pellow"));
    EXPECT_TRUE(window_entry_of(u"Pellow")->visible) << "the task list still lists it";
    if (x) {
        EXPECT_FALSE(x->shows("Pellow"));
        EXPECT_TRUE(eventually([&] {
            const auto shown = x->window_pixels("Magniva");
            return shown && same_below_log_line(*shown, *below);
        })) << "Magniva shows itself again";
    }

    // A second start hands its command line over and brings Pellow back.
    Subprocess second({OSTREL_PELLOW}, playing(x, "second.txt", "quit\n"), true);
    std::string text;
    EXPECT_TRUE(
        eventually([&] { return flow_text_has(text += log(), "EnumProc window found 2"); }, 20000))
        << text;
    EXPECT_EQ(second.wait(20000), 0) << second.output();
    ASSERT_TRUE(frame_at("again"));
    const auto back = frame_at("back");
    ASSERT_TRUE(back);
    EXPECT_EQ(front_program(), u"Pellow");
    EXPECT_TRUE(on_screen(u"Magniva")) << "below Pellow";
    if (x) {
        EXPECT_TRUE(eventually([&] {
            const auto shown = x->window_pixels("Pellow");
            return shown && same_below_log_line(*shown, *back);
        })) << "Pellow's window, shown again";
    }
    ASSERT_TRUE(frame_at("done"));
    EXPECT_EQ(pellow.wait(20000), 0) << pellow.output();
    if (x) {
        ASSERT_TRUE(window_entry_of(u"Magniva"));
        EXPECT_TRUE(platform::send_close(*window_entry_of(u"Magniva")));
    } else {
        ASSERT_TRUE(frame_at("magniva_end"));
    }
    EXPECT_EQ(magniva.wait(20000), 0) << magniva.output();
}

// Panemo in front and kept still at a step of its script, so that its frame
// stays what it last presented. A message starts Pellow, which shows its
// alert alone over Panemo's screen; then a Pellow minimised behind Panemo
// shows its alert over it too, comes back for it, and Cancel minimises it
// again.
void PellowFlow::alerts_over_panemo(XvfbScreen* x) {
    // Pellow has run once: its notification is registered.
    ASSERT_EQ(
        run_subprocess({OSTREL_PELLOW}, playing(nullptr, "first.txt", "wait 1500\n"), 60000).status,
        0);
    Subprocess panemo({OSTREL_PANEMO, "run"},
                      playing(x, "panemo.txt", "wait 2000\n" + hold("home") + hold("panemo_end")),
                      true);
    const auto home = frame_at("home");
    ASSERT_TRUE(home);
    EXPECT_EQ(front_program(), u"Panemo");
    const auto seen = [&](const platform::Surface& frame) {
        return eventually([&] {
            const auto shown = x->window_pixels("Pellow");
            return shown && same_below_log_line(*shown, frame);
        });
    };

    const auto alone = tool(
        {"sms", "receive", "--from", kAnna, "--text", "Are you coming?"},
        playing(x, "alone.txt",
                "wait 1000\n" + hold("alone") + hold("alone_seen") + "key Backspace\nwait 500\n"));
    ASSERT_EQ(alone.status, 0) << alone.out;
    const auto alert_alone = frame_at("alone");
    ASSERT_TRUE(alert_alone);
    EXPECT_TRUE(popup_over(*alert_alone, *home)) << "the alert alone";
    if (x) {
        EXPECT_TRUE(seen(*alert_alone)) << "the alert alone in its window";
    }
    ASSERT_TRUE(frame_at("alone_seen"));
    EXPECT_TRUE(eventually([] { return !pellow_window(); })) << "Cancel ends the program";
    EXPECT_EQ(front_program(), u"Panemo");

    Subprocess pellow({OSTREL_PELLOW},
                      playing(x, "pellow.txt",
                              "wait 1500\n" + std::string(kTapMenu) + "wait 800\n" + kTapMinimize +
                                  "wait 500\n" + hold("minimised") + hold("receive") +
                                  "wait 1500\n" + hold("alert") + hold("alert_seen") +
                                  "key Backspace\nwait 500\n" + hold("cancelled") + hold("end")),
                      true);
    ASSERT_TRUE(frame_at("minimised"));
    EXPECT_EQ(front_program(), u"Panemo");
    ASSERT_EQ(tool({"sms", "receive", "--from", kAnna, "--text", "Where are you?"}).status, 0);
    std::string text;
    EXPECT_TRUE(
        eventually([&] { return flow_text_has(text += log(), "EnumProc window found 2"); }, 20000))
        << text;
    ASSERT_TRUE(frame_at("receive"));
    const auto alert = frame_at("alert");
    ASSERT_TRUE(alert);
    EXPECT_TRUE(popup_over(*alert, *home)) << "the alert of a Pellow behind";
    EXPECT_EQ(front_program(), u"Pellow") << "the alert brings it back";
    if (x) {
        EXPECT_TRUE(seen(*alert)) << "its window, shown again for the alert";
    }
    ASSERT_TRUE(frame_at("alert_seen"));
    ASSERT_TRUE(frame_at("cancelled"));
    EXPECT_EQ(front_program(), u"Panemo") << "Cancel minimises it again";
    EXPECT_FALSE(on_screen(u"Pellow"));
    if (x) {
        EXPECT_FALSE(x->shows("Pellow"));
    }
    ASSERT_TRUE(frame_at("end"));
    EXPECT_EQ(pellow.wait(20000), 0) << pellow.output();
    ASSERT_TRUE(frame_at("panemo_end"));
    EXPECT_EQ(panemo.wait(20000), 0) << panemo.output();
}

}  // namespace

// The typical event: a message arrives while Pellow runs behind another
// program, its alert leads into the conversation, a reply goes out through
// the system's messaging program and comes back to the list from Sent Items.
TEST_F(PellowFlow, AMessageArrivesIsAnsweredAndTheReplyIsSent) {
    add_anna();
    Subprocess pellow(
        {OSTREL_PELLOW},
        scripted("wait 1500\ndeactivate\n" + hold("list") + hold("receive") + "wait 1500\n" +
                 hold("alert") + hold("viewing") + "key Enter\nwait 800\n" + hold("chat") +
                 "text See you at seven :)\nwait 300\n" + kTapSend + "wait 300\n" + hold("sent") +
                 "wait 1500\n" + hold("moved") + kTapBack + "wait 800\n" + hold("back")),
        true);
    ASSERT_TRUE(pellow.started());
    ASSERT_TRUE(frame_at("list"));
    std::string text = log();
    EXPECT_TRUE(flow_text_has(text, "start time2:")) << text;

    const auto received =
        tool({"sms", "receive", "--from", "+79161234567", "--text", "Are you coming? :)"});
    ASSERT_EQ(received.status, 0) << received.out;
    EXPECT_EQ(reg(kUnreadCountKey, "Count"), "dword:1");
    // The registered notification starts Pellow "message", which hands its
    // command line to the running one.
    EXPECT_TRUE(eventually([&] { return flow_text_has(journal(), "Pellow.exe message"); }))
        << journal();
    EXPECT_TRUE(eventually([&] { return flow_text_has(text += log(), "EnumProc window found 2"); }))
        << text;
    ASSERT_TRUE(frame_at("receive"));

    const auto alert = frame_at("alert");
    ASSERT_TRUE(alert);
    EXPECT_GT(smiley_pixels(*alert, 250, 360), 20) << "the text's smiley in the alert";
    text += log();
    EXPECT_TRUE(flow_text_has(text, "on_other_instance_started:message")) << text;
    EXPECT_TRUE(flow_text_has(text, "find_contact_by_phone:+79161234567 to Petrova Anna")) << text;
    EXPECT_TRUE(flow_text_has(text, "form_alert message:Are you coming? :)")) << text;
    const auto cache_before = cache_written();
    ASSERT_TRUE(frame_at("viewing"));

    ASSERT_TRUE(frame_at("chat"));
    EXPECT_EQ(reg(kUnreadCountKey, "Count"), "dword:0");
    EXPECT_EQ(reg(kPellowKey, "Unread"), "dword:0");
    EXPECT_NE(cache_written(), cache_before) << "the cache is written anew";

    const auto sent = frame_at("sent");
    ASSERT_TRUE(sent);
    EXPECT_EQ(smiley_pixels(*sent, 190, 240), 0) << "the reply waits for the next poll";
    text = log();
    EXPECT_TRUE(flow_text_has(text, "send sms recipients:1 body:See you at seven :)")) << text;
    EXPECT_TRUE(flow_text_has(journal(), "start \\Windows\\tmail.exe -RunInBKG")) << journal();
    EXPECT_TRUE(eventually([&] { return flow_text_has(journal(), "sent +79161234567"); }))
        << journal();
    EXPECT_TRUE(flow_text_has(sms_list("sent"), "See you at seven :)")) << sms_list("sent");
    EXPECT_FALSE(flow_text_has(sms_list("outbox"), "See you at seven")) << sms_list("outbox");

    // The next poll finds the reply in Sent Items: under the message it
    // answers, and the last message of the conversation on top of the list.
    const auto moved = frame_at("moved");
    ASSERT_TRUE(moved);
    EXPECT_GT(smiley_pixels(*moved, 190, 240), 20);
    const auto back = frame_at("back");
    ASSERT_TRUE(back);
    EXPECT_GT(smiley_pixels(*back, 130, 170), 20);
    EXPECT_EQ(pellow.wait(20000), 0) << pellow.output();
    EXPECT_TRUE(flow_text_has(tool({"notify", "list"}).out, "Ostrel.Pellow.message"))
        << "with alerts on the notification outlives the program";
}

// A "message" start while Pellow is not running shows the alert alone:
// Cancel marks the message read and ends the program; View builds the whole
// program behind the splash and opens the conversation.
TEST_F(PellowFlow, AnAlertAloneIsCancelledOrLeadsIntoTheProgram) {
    add_anna();
    // Pellow has run once: its notification is registered.
    ASSERT_EQ(run_subprocess({OSTREL_PELLOW}, scripted("wait 1500\n"), 60000).status, 0);
    receive_playing("Are you coming?", "wait 1000\n" + hold("alert") + "key Backspace\nwait 500\n");
    ASSERT_TRUE(frame_at("alert"));
    std::string text = whole_log();
    EXPECT_TRUE(flow_text_has(text, "form_alert message:Are you coming?")) << text;
    EXPECT_FALSE(flow_text_has(text, "start time1:")) << "no list behind the alert";
    EXPECT_TRUE(eventually([&] { return reg(kUnreadCountKey, "Count") == "dword:0"; }));
    EXPECT_TRUE(eventually([] { return !pellow_window(); })) << "Cancel ends the program";
    EXPECT_FALSE(flow_text_has(whole_log(), "start time1:"));

    receive_playing("Where are you?",
                    "wait 1000\n" + hold("alert2") + "key Enter\nwait 3000\n" + hold("opened"));
    ASSERT_TRUE(frame_at("alert2"));
    ASSERT_TRUE(frame_at("opened"));
    text = whole_log();
    EXPECT_TRUE(flow_text_has(text, "start time2:")) << text;
    EXPECT_TRUE(flow_text_has(text, std::string("view_action:open:") + kAnna)) << text;
    EXPECT_EQ(reg(kUnreadCountKey, "Count"), "dword:0");
    EXPECT_EQ(reg(kPellowKey, "Unread"), "dword:0");
    EXPECT_TRUE(eventually([] { return !pellow_window(); }));
}

// Pellow minimised when a message arrives: the alert's Cancel reads it, and
// the list brought back shows its conversation read, as the store and a
// fresh start do.
TEST_F(PellowFlow, AfterTheAlertsCancelTheListBroughtBackShowsTheMessageRead) {
    add_anna();
    ASSERT_EQ(tool({"sms", "receive", "--from", "+79162222222", "--text", "Earlier"}).status, 0);
    Subprocess pellow(
        {OSTREL_PELLOW},
        playing(nullptr, "pellow.txt",
                "wait 1500\n" + std::string(kTapMenu) + "wait 800\n" + kTapMinimize + "wait 500\n" +
                    hold("minimised") + hold("receive") + "wait 1500\n" + hold("alert") +
                    "key Backspace\nwait 500\n" + hold("cancelled") + hold("again") + "wait 800\n" +
                    hold("back") + hold("end")),
        true);
    ASSERT_TRUE(frame_at("minimised"));
    ASSERT_EQ(tool({"sms", "receive", "--from", kAnna, "--text", "Are you coming?"}).status, 0);
    std::string text;
    EXPECT_TRUE(
        eventually([&] { return flow_text_has(text += log(), "EnumProc window found 2"); }, 20000))
        << text;
    ASSERT_TRUE(frame_at("receive"));
    ASSERT_TRUE(frame_at("alert"));
    ASSERT_TRUE(frame_at("cancelled"));
    EXPECT_EQ(reg(kUnreadCountKey, "Count"), "dword:1") << "the earlier message is unread";
    EXPECT_EQ(reg(kPellowKey, "Unread"), "dword:1");
    // A second start brings the list back.
    Subprocess second({OSTREL_PELLOW}, playing(nullptr, "second.txt", "quit\n"), true);
    EXPECT_EQ(second.wait(20000), 0) << second.output();
    ASSERT_TRUE(frame_at("again"));
    const auto back = frame_at("back");
    ASSERT_TRUE(back);
    ASSERT_TRUE(frame_at("end"));
    EXPECT_EQ(pellow.wait(20000), 0) << pellow.output();

    ASSERT_EQ(
        run_subprocess({OSTREL_PELLOW}, scripted("wait 1500\n" + shot("fresh.bmp")), 60000).status,
        0);
    const auto fresh = read_bmp_file(device.root() / "fresh.bmp");
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(same_below_log_line(*back, *fresh)) << "the list as a fresh start shows it";
}

// Pellow on a phone whose disk is full: a sound messages.db shows its
// messages as on a phone with room, and what cannot be marked read there, by
// the list or by the alert, is said to want room, as is a messages.db that
// cannot be opened at all.
TEST(PellowOnAFullDisk, ShowsTheMessagesOrSaysTheDiskIsFull) {
    TempDevice outside;
    if (!run_on_small_disk("PellowOnAFullDisk.Work", outside.root() / "small", size_t{64} << 20)) {
        GTEST_SKIP() << kNoSmallDisk;
    }
}

// The work of the test above, on its small disk; the frames go beside it.
TEST(PellowOnAFullDisk, Work) {
    if (!on_small_disk_run()) {
        GTEST_SKIP() << "run by ShowsTheMessagesOrSaysTheDiskIsFull";
    }
    const std::optional<fs::path> disk = enter_small_disk();
    if (!disk) {
        GTEST_SKIP() << kNoSmallDisk;
    }
    const fs::path frames = disk->parent_path();
    const auto env = [&](const fs::path& phone, const std::string& script) {
        return small_disk_env(phone, frames / "script.txt", script);
    };
    const auto tool = [&](const fs::path& phone, std::vector<std::string> args) {
        args.insert(args.begin(), OSTREL_DEVICE_TOOL);
        return run_subprocess(args, env(phone, ""), 30000, true);
    };
    const std::string shot = "wait 1500\nshot " + (frames / "list.bmp").string() + "\n";
    const fs::path phone = *disk / "phone";
    const fs::path bare = *disk / "bare";
    for (const fs::path& root : {phone, bare}) {
        const auto made = tool(root, {"init", "--build", OSTREL_BUILD_DIR});
        ASSERT_EQ(made.status, 0) << made.out;
    }
    for (const char* number : {"+79161234567", "+79162222222", "+79163333333"}) {
        ASSERT_EQ(tool(phone, {"sms", "receive", "--from", number, "--text", "Hello"}).status, 0);
    }
    ASSERT_EQ(run_subprocess({OSTREL_PELLOW}, env(phone, shot), 60000).status, 0);
    const auto with_room = read_bmp_file(frames / "list.bmp");
    ASSERT_TRUE(with_room);
    const std::string inbox = tool(phone, {"sms", "list", "--folder", "inbox"}).out;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(bare / (std::string("messages.db") + suffix));
    }
    ASSERT_TRUE(fill_disk(*disk));

    // The list, then its first conversation opened: its message cannot be
    // marked read, and the user is told so.
    const auto full =
        run_subprocess({OSTREL_PELLOW}, env(phone, shot + "tap 240 130\nwait 1500\n"), 60000, true);
    EXPECT_EQ(full.status, 0) << full.out;
    EXPECT_FALSE(flow_text_has(full.out, "Cannot open the messages")) << full.out;
    const auto on_full_disk = read_bmp_file(frames / "list.bmp");
    ASSERT_TRUE(on_full_disk);
    EXPECT_TRUE(same_below_log_line(*on_full_disk, *with_room)) << "the same list";
    EXPECT_TRUE(flow_text_has(full.out, "Pellow: Cannot mark the messages read: the disk is full."))
        << full.out;
    const auto listed = tool(phone, {"sms", "list", "--folder", "inbox"});
    EXPECT_EQ(listed.status, 0) << listed.out;
    EXPECT_EQ(listed.out, inbox) << "nothing changed";

    // The alert of a start for a message (none is known without the cache):
    // its Cancel cannot mark the message read, and the user is told so.
    ASSERT_TRUE(fs::remove(phone / "fs/Program Files/Ostrel/Pellow/cache"));
    ASSERT_TRUE(fill_disk(*disk));
    const auto cancelled =
        run_subprocess({OSTREL_PELLOW, "message"},
                       env(phone, "wait 1500\nkey Backspace\nwait 500\n"), 60000, true);
    EXPECT_EQ(cancelled.status, 0) << cancelled.out;
    EXPECT_TRUE(
        flow_text_has(cancelled.out, "Pellow: Cannot mark the messages read: the disk is full."))
        << cancelled.out;
    EXPECT_EQ(tool(phone, {"sms", "list", "--folder", "inbox"}).out, inbox) << "still unread";

    const auto none = run_subprocess({OSTREL_PELLOW}, env(bare, shot), 60000, true);
    EXPECT_EQ(none.status, 1) << none.out;
    EXPECT_TRUE(flow_text_has(none.out, "Pellow: Cannot open the messages: the disk that holds " +
                                            (bare / "messages.db").string() + " is full."))
        << none.out;
}

// "open:" with a number no conversation has shows an empty conversation,
// which is gone again once it is closed without a message.
TEST_F(PellowFlow, AnOpenedNumberWithoutMessagesLeavesNothingBehind) {
    ASSERT_EQ(tool({"sms", "receive", "--from", kAnna, "--text", "Hi"}).status, 0);
    ASSERT_EQ(
        run_subprocess({OSTREL_PELLOW}, scripted("wait 1500\n" + shot("plain.bmp")), 60000).status,
        0);
    const std::string cache_before = cache();
    const auto run = run_subprocess(
        {OSTREL_PELLOW, "open:+79990001122"},
        scripted("wait 1500\n" + shot("open.bmp") + kTapBack + "wait 1500\n" + shot("closed.bmp")),
        60000, true);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string text = whole_log();
    EXPECT_TRUE(flow_text_has(text, "view_action:open:+79990001122")) << text;
    EXPECT_EQ(cache(), cache_before) << "the cache never holds an empty conversation";
    const auto plain = read_bmp_file(device.root() / "plain.bmp");
    const auto open = read_bmp_file(device.root() / "open.bmp");
    const auto closed = read_bmp_file(device.root() / "closed.bmp");
    ASSERT_TRUE(plain && open && closed);
    EXPECT_FALSE(same_below_log_line(*open, *plain));
    EXPECT_TRUE(same_below_log_line(*closed, *plain)) << "the list as it was";
}

// Pellow in a real SDL window on a virtual X server draws its list as it
// does headless, pixel for pixel.
TEST_F(PellowFlow, ShowsItsListInARealWindow) {
    constexpr const char* kXvfb = "/usr/bin/Xvfb";
    if (!fs::exists(kXvfb)) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const std::string display = ":" + std::to_string(150 + (getpid() + 25) % 100);
    Subprocess server({kXvfb, display, "-screen", "0", "640x800x24", "-nolisten", "tcp"});
    ASSERT_TRUE(eventually([&] { return fs::exists("/tmp/.X11-unix/X" + display.substr(1)); }));
    ASSERT_EQ(tool({"sms", "receive", "--from", kAnna, "--text", "Hi :)"}).status, 0);
    // Without the log's frame time, which differs between two runs.
    ASSERT_EQ(tool({"reg", "set", "HKEY_CURRENT_USER\\Software\\Ostrel", "Log", "dword:0"}).status,
              0);

    auto play = [&](const char* backend, const std::string& name) {
        std::vector<std::string> extra = scripted("wait 1500\n" + shot(name) + "quit\n");
        extra.push_back("DISPLAY=" + display);
        for (std::string& variable : extra) {
            if (variable.starts_with("OSTREL_DISPLAY=")) {
                variable = std::string("OSTREL_DISPLAY=") + backend;
            }
        }
        return run_subprocess({OSTREL_PELLOW}, extra, 60000, true);
    };
    const auto window_run = play("sdl", "window.bmp");
    ASSERT_EQ(window_run.status, 0) << window_run.out;
    ASSERT_EQ(play("headless", "headless.bmp").status, 0);
    const auto window = read_bmp_file(device.root() / "window.bmp");
    const auto headless = read_bmp_file(device.root() / "headless.bmp");
    ASSERT_TRUE(window && headless);
    EXPECT_EQ(bmp_file_bytes(*window), bmp_file_bytes(*headless));
}

// The main menu's Export writes every conversation to Pellow.txt; turning
// alerts off and leaving by Exit removes the unread notification.
TEST_F(PellowFlow, ExportsTheConversationsAndAlertsOffEndWithTheNotification) {
    add_anna();
    for (const auto& [time, text] :
         {std::pair{"2026-03-04T05:06:07Z", "Are you coming? :)"},
          std::pair{"2026-03-05T09:00:00Z", "Call me at www.example.com"}}) {
        ASSERT_EQ(tool({"sms", "receive", "--from", kAnna, "--time", time, "--text", text}).status,
                  0);
    }
    ASSERT_EQ(tool({"sms", "receive", "--from", "900", "--name", "Bank", "--time",
                    "2026-03-05T10:00:00Z", "--text", "Code 1234"})
                  .status,
              0);
    sent({{u"Anna Petrova", u"+79161234567"}}, u"Yes, at seven", kMarch4 + 2 * kHour);
    const std::string menu = std::string(kTapMenu) + "wait 800\n";
    const auto run = run_subprocess(
        {OSTREL_PELLOW},
        scripted("wait 1500\n" + menu + shot("menu.bmp") + kTapExport + "wait 800\n" +
                 shot("saved.bmp") + "key Enter\nwait 800\n" + menu + kTapAlerts + "wait 800\n" +
                 menu + kTapExit + "wait 800\n" + shot("after_exit.bmp")),
        60000, true);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(device.read_file("My Documents/Pellow.txt"),
              source_file("tests/e2e/golden/Pellow.txt"));
    EXPECT_EQ(reg(kPellowKey, "Alerts"), "dword:0");
    EXPECT_FALSE(fs::exists(device.root() / "after_exit.bmp")) << "Exit ends the program";
    EXPECT_FALSE(flow_text_has(tool({"notify", "list"}).out, "Ostrel.Pellow.message"));
}

// A message's menu sends it again and deletes it; the conversation's menu
// inserts a template and a contact into the entry and deletes the whole
// conversation from the store.
// The messages sent are looked for while Pellow waits at the hold after the
// send: once the hold is read the script goes on, and its last steps delete
// the conversation with what was sent.
TEST_F(PellowFlow, ChangesAConversationThroughItsMenus) {
    add_anna();
    for (const auto& [time, text] : {std::pair{"2026-03-04T05:00:00Z", "First"},
                                     std::pair{"2026-03-04T06:00:00Z", "Second"}}) {
        ASSERT_EQ(tool({"sms", "receive", "--from", kAnna, "--time", time, "--text", text}).status,
                  0);
    }
    const std::string menu = std::string(kTapChatMenu) + "wait 800\n";
    Subprocess pellow(
        {OSTREL_PELLOW, std::string("open:") + kAnna},
        scripted("wait 1500\ntap 240 154\nwait 800\n" + kTapSendAgain + "wait 500\n" + kTapSend +
                 "wait 500\n" + hold("resent") + "tap 240 214\nwait 800\n" + kTapDeleteMessage +
                 "wait 800\n" + hold("deleted") + menu + kTapTemplates + "wait 800\n" +
                 kTapFourthTemplate + "wait 800\n" + menu + kTapInsertContact + "wait 800\n" +
                 "tap 240 268\nwait 800\n" + kTapSend + "wait 500\n" + hold("inserted") + menu +
                 kTapDeleteChat + "wait 800\n" + kTapReallyDelete + "wait 800\n" + hold("gone")),
        true);
    ASSERT_TRUE(pellow.started());
    EXPECT_TRUE(
        eventually([&] { return flow_text_has(sms_list("sent"), "+79161234567\tFirst"); }, 30000))
        << sms_list("sent");
    ASSERT_TRUE(frame_at("resent"));

    ASSERT_TRUE(frame_at("deleted"));
    EXPECT_FALSE(flow_text_has(sms_list("inbox"), "Second")) << sms_list("inbox");
    EXPECT_TRUE(flow_text_has(sms_list("inbox"), "First")) << sms_list("inbox");

    EXPECT_TRUE(
        eventually([&] { return flow_text_has(sms_list("sent"), "On my way!Carter Ben"); }, 30000))
        << sms_list("sent");
    ASSERT_TRUE(frame_at("inserted"));

    ASSERT_TRUE(frame_at("gone"));
    EXPECT_FALSE(flow_text_has(sms_list("inbox") + sms_list("sent"), "+79161234567"))
        << sms_list("inbox") << sms_list("sent");
    EXPECT_EQ(pellow.wait(20000), 0) << pellow.output();
}

// A forwarded message goes to the contact chosen for it; recipients ticked
// on the recipients screen all receive the next message, which names all
// three in Sent Items.
TEST_F(PellowFlow, ForwardsAndSendsToSeveralRecipients) {
    add_anna();
    ASSERT_EQ(tool({"sms", "receive", "--from", kAnna, "--text", "Pass it on"}).status, 0);
    // The second contact row is Ben Carter's home number; the recipients
    // screen has the conversation's party on top, the rows below it ticked.
    Subprocess pellow(
        {OSTREL_PELLOW, std::string("open:") + kAnna},
        scripted("wait 1500\ntap 240 154\nwait 800\n" + kTapForward +
                 "wait 800\ntap 240 268\nwait 800\n" + kTapSend + "wait 500\n" + hold("forwarded") +
                 kTapChatMenu + "wait 800\n" + kTapRecipients +
                 "wait 800\ntap 375 356\nwait 300\ntap 375 444\nwait 300\n" + kTapClose +
                 "wait 800\ntext Hello all\n" + kTapSend + "wait 500\n" + hold("several")),
        true);
    ASSERT_TRUE(pellow.started());
    ASSERT_TRUE(frame_at("forwarded"));
    EXPECT_TRUE(eventually([&] {
        return flow_text_has(sms_list("sent"), "+44 20 7946 0958\tPass it on");
    })) << sms_list("sent");
    ASSERT_TRUE(frame_at("several"));
    EXPECT_TRUE(eventually([&] {
        return flow_text_has(sms_list("sent"),
                             "+44 20 7946 0958,+44 7700 900123,+33 1 23 45 67 89\tHello all");
    })) << sms_list("sent");
    EXPECT_EQ(pellow.wait(20000), 0) << pellow.output();
}

TEST_F(PellowFlow, MinimiseLeavesTheScreenToTheWindowBelowUntilASecondStart) {
    minimise_and_start_again(nullptr);
}

TEST_F(PellowFlow, MinimiseTakesTheRealWindowOffTheScreen) {
    XvfbScreen x;
    if (!x.running()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    minimise_and_start_again(&x);
}

TEST_F(PellowFlow, TheAlertLiesOverTheProgramInFront) {
    alerts_over_panemo(nullptr);
}

// The alert over Panemo, and the phone turns. Pellow hears of the turn
// before Panemo has drawn itself turned (it is held at a step meanwhile):
// the alert's background becomes Panemo's turned frame as soon as Panemo
// shares it, not the upright picture cut on the turned screen.
TEST_F(PellowFlow, TheAlertsBackgroundFollowsATurn) {
    // Pellow has run once: its notification is registered.
    ASSERT_EQ(
        run_subprocess({OSTREL_PELLOW}, playing(nullptr, "first.txt", "wait 1500\n"), 60000).status,
        0);
    Subprocess panemo({OSTREL_PANEMO, "run"},
                      playing(nullptr, "panemo.txt",
                              "wait 2000\n" + hold("home") + hold("panemo_turn") + "wait 500\n" +
                                  hold("home_turned") + hold("panemo_end")),
                      true);
    const auto home = frame_at("home");
    ASSERT_TRUE(home);
    // After the turn Pellow takes a step and a held frame at a time, so
    // that the test looks at each frame it shows.
    constexpr int kSteps = 6;
    std::string steps;
    for (int i = 0; i < kSteps; ++i) {
        steps += "wait 300\n" + hold("step" + std::to_string(i));
    }
    const auto received = tool({"sms", "receive", "--from", kAnna, "--text", "Are you coming?"},
                               playing(nullptr, "alert.txt",
                                       "wait 1000\n" + hold("alert") + hold("pellow_turn") + steps +
                                           "key Backspace\nwait 500\n"));
    ASSERT_EQ(received.status, 0) << received.out;
    const auto alert = frame_at("alert");
    ASSERT_TRUE(alert);
    EXPECT_TRUE(popup_over(*alert, *home));
    ASSERT_EQ(tool({"state", "set", "orientation", "90"}).status, 0);
    ASSERT_TRUE(frame_at("pellow_turn"));
    auto step = frame_at("step0");
    ASSERT_TRUE(step);
    EXPECT_EQ(step->width, 640) << "the alert is laid out turned";
    ASSERT_TRUE(frame_at("panemo_turn"));
    const auto home_turned = frame_at("home_turned");
    ASSERT_TRUE(home_turned);
    ASSERT_EQ(home_turned->width, 640);
    testing::AssertionResult over = popup_over(*step, *home_turned);
    for (int i = 1; i < kSteps; ++i) {
        step = frame_at("step" + std::to_string(i));
        ASSERT_TRUE(step);
        if (!over) {
            over = popup_over(*step, *home_turned);
        }
    }
    EXPECT_TRUE(over) << "the alert over Panemo's turned frame";
    EXPECT_TRUE(eventually([] { return !pellow_window(); })) << "Cancel ends the program";
    ASSERT_TRUE(frame_at("panemo_end"));
    EXPECT_EQ(panemo.wait(20000), 0) << panemo.output();
    ASSERT_EQ(tool({"state", "set", "orientation", "0"}).status, 0);
}

TEST_F(PellowFlow, TheAlertLiesOverTheProgramInFrontInARealWindow) {
    XvfbScreen x;
    if (!x.running()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    alerts_over_panemo(&x);
}

// Panemo starts on a phone whose disk is all but full: it cannot share its
// frame, and goes on without. Room comes back while nothing changes on the home
// screen: Panemo shares its frame all the same, soon, and the next message's
// alert stands over the home screen instead of on black.
TEST(PanemoOnAFullDisk, SharesItsFrameOnceThereIsRoom) {
    TempDevice outside;
    if (!run_on_small_disk("PanemoOnAFullDisk.Work", outside.root() / "small", size_t{64} << 20)) {
        GTEST_SKIP() << kNoSmallDisk;
    }
}

// The work of the test above, on its small disk; the frames go beside it.
TEST(PanemoOnAFullDisk, Work) {
    if (!on_small_disk_run()) {
        GTEST_SKIP() << "run by SharesItsFrameOnceThereIsRoom";
    }
    const std::optional<fs::path> disk = enter_small_disk();
    if (!disk) {
        GTEST_SKIP() << kNoSmallDisk;
    }
    const fs::path frames = disk->parent_path();
    const fs::path phone = *disk / "phone";
    const auto env = [&](const std::string& name, const std::string& script) {
        return small_disk_env(phone, frames / name, script);
    };
    const auto tool = [&](std::vector<std::string> args, const std::string& script) {
        args.insert(args.begin(), OSTREL_DEVICE_TOOL);
        return run_subprocess(args, env("tool.txt", script), 30000, true);
    };
    const auto hold = [&](const std::string& name) { return held_frames::hold(frames, name); };
    const auto frame_at = [&](const std::string& name) {
        return held_frames::frame_at(frames, name);
    };
    const auto made = tool({"init", "--build", OSTREL_BUILD_DIR}, "");
    ASSERT_EQ(made.status, 0) << made.out;
    platform::Device::set_current(phone);
    // Pellow has run once: its notification is registered.
    ASSERT_EQ(run_subprocess({OSTREL_PELLOW}, env("first.txt", "wait 1500\n"), 60000).status, 0);
    // Room for the window's entry in the device's table, not for a frame.
    ASSERT_TRUE(fill_disk(*disk));
    fs::resize_file(*disk / "filler", fs::file_size(*disk / "filler") - (size_t{128} << 10));

    // Panemo's time runs only as its script plays: it tries again in the
    // wait after "full".
    Subprocess panemo({OSTREL_PANEMO, "run"},
                      env("panemo.txt", "wait 2000\n" + hold("home") + hold("full") +
                                            "wait 5000\n" + hold("room") + hold("end")),
                      true);
    const auto home = frame_at("home");
    ASSERT_TRUE(home);
    const auto shared = [] {
        const auto window = window_entry_of(u"Panemo");
        return window ? platform::read_presented_frame(*window, 480, 640) : nullptr;
    };
    ASSERT_TRUE(window_entry_of(u"Panemo")) << panemo.output();
    EXPECT_FALSE(shared()) << "no room for the frame";

    fs::remove(*disk / "filler");
    ASSERT_TRUE(frame_at("full"));
    ASSERT_TRUE(frame_at("room"));
    const auto frame = shared();
    ASSERT_TRUE(frame) << "the home screen shared once there is room";
    EXPECT_TRUE(same_below_log_line(*frame, *home));
    const auto received = tool({"sms", "receive", "--from", kAnna, "--text", "Room again"},
                               "wait 1000\n" + hold("alert") + "key Backspace\nwait 500\n");
    ASSERT_EQ(received.status, 0) << received.out;
    const auto alert = frame_at("alert");
    ASSERT_TRUE(alert);
    EXPECT_TRUE(popup_over(*alert, *home)) << "the alert over the home screen";
    EXPECT_TRUE(eventually([] { return !pellow_window(); })) << "Cancel ends Pellow";
    ASSERT_TRUE(frame_at("end"));
    EXPECT_EQ(panemo.wait(30000), 0) << panemo.output();
}
