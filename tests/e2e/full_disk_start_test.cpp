// Programs started on a phone whose disk is full: each test runs on a small
// disk of its own (see SmallDisk.h), the programs installed there and the
// outside world (`ostrel-device`) acting on it while they run.

#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/foundation/app/GameBase.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/InstanceLock.h"
#include "framework/platform/ipc/PresentedFrame.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/ipc/WindowTable.h"
#include "tests/e2e/AlertFrames.h"
#include "tests/e2e/PanemoDevice.h"
#include "tests/support/Eventually.h"
#include "tests/support/HeldFrames.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"
#include "tests/support/XvfbScreen.h"

namespace {

namespace fs = std::filesystem;

using panemo_e2e::find_window_of;

constexpr const char16_t* kPanemoClass = u"HideraClass_Panemo";
constexpr const char16_t* kPellowClass = u"HideraClass_Pellow";

// A phone on the small disk, its programs started headless (with a script
// kept outside the small disk, which may be full) or in a real window.
class FullDiskPhone {
public:
    explicit FullDiskPhone(const fs::path& disk)
        : disk_(disk), phone_(disk / "phone"), frames_(disk.parent_path()) {}

    // The device made, Pellow run once (its notification is registered)
    // and, when asked, the programs' logs on.
    testing::AssertionResult install(bool logs) {
        const auto made = tool({"init", "--build", OSTREL_BUILD_DIR});
        if (made.status != 0) {
            return testing::AssertionFailure() << made.out;
        }
        platform::Device::set_current(phone_);
        if (logs &&
            tool({"reg", "set", "HKEY_CURRENT_USER\\Software\\Ostrel", "Log", "dword:1"}).status !=
                0) {
            return testing::AssertionFailure() << "the logs stay off";
        }
        const auto first = run_subprocess({OSTREL_PELLOW}, env("first.txt", "wait 1500\n"), 60000);
        return first.status == 0 ? testing::AssertionSuccess()
                                 : testing::AssertionFailure() << "Pellow's first run";
    }

    // The environment of a headless program, playing script when given one.
    std::vector<std::string> env(const std::string& name = {},
                                 const std::string& script = {}) const {
        std::vector<std::string> env = {"OSTREL_DEVICE=" + phone_.string(),
                                        "OSTREL_DISPLAY=headless", "ASAN_OPTIONS=detect_leaks=0"};
        if (!script.empty()) {
            std::ofstream(frames_ / name) << script;
            env.push_back("OSTREL_SCRIPT=" + (frames_ / name).string());
        }
        return env;
    }
    // The environment of a program in a real window on that screen.
    std::vector<std::string> in_window(const XvfbScreen& x) const {
        return {"OSTREL_DEVICE=" + phone_.string(), "OSTREL_DISPLAY=sdl",
                "ASAN_OPTIONS=detect_leaks=0", x.env()};
    }
    SubprocessResult tool(std::vector<std::string> args,
                          const std::vector<std::string>& env = {}) const {
        args.insert(args.begin(), OSTREL_DEVICE_TOOL);
        return run_subprocess(args, env.empty() ? this->env() : env, 30000, true);
    }
    std::string hold(const std::string& name) const { return held_frames::hold(frames_, name); }
    std::unique_ptr<platform::Surface> frame_at(const std::string& name) const {
        return held_frames::frame_at(frames_, name);
    }

    // Fills the disk, leaving that many bytes free.
    bool fill(size_t left = 0) const {
        if (!fill_disk(disk_)) {
            return false;
        }
        const fs::path filler = disk_ / "filler";
        fs::resize_file(filler, fs::file_size(filler) - left);
        return true;
    }
    void make_room() const { fs::remove(disk_ / "filler"); }

    // How often the program's log (UTF-16 text) has that ASCII line.
    int logged(const std::string& program, const std::string& line) const {
        std::ifstream in(phone_ / "fs/Temp" / (program + ".exe.txt"), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        std::string units;
        for (const char c : line) {
            units += c;
            units += '\0';
        }
        int count = 0;
        for (size_t at = text.find(units); at != std::string::npos;
             at = text.find(units, at + units.size())) {
            ++count;
        }
        return count;
    }

    // Whether the program of that process has made its window's socket: its
    // start then holds the instance lock, and lets go of it when done.
    bool socket_made(pid_t pid) const {
        const std::string prefix = "w-" + std::to_string(pid) + "-";
        for (const auto& item : fs::directory_iterator(phone_ / "run")) {
            const std::string name = item.path().filename().string();
            if (name.starts_with(prefix) && name.ends_with(".sock")) {
                return true;
            }
        }
        return false;
    }

private:
    fs::path disk_;
    fs::path phone_;
    fs::path frames_;
};

int windows_of(const char16_t* class_name) {
    int count = 0;
    for (const auto& window : platform::enumerate_windows()) {
        count += window.class_name == class_name;
    }
    return count;
}

std::u16string front_title() {
    const auto front = platform::foreground_window();
    return front ? front->title : std::u16string();
}

// The frame the window of that class shares; null while it shares none.
std::unique_ptr<platform::Surface> shared_frame_of(const char16_t* class_name) {
    const auto window = find_window_of(class_name);
    return window ? platform::read_presented_frame(*window, 480, 640) : nullptr;
}

}  // namespace

// Panemo starts on a phone whose disk is full to its last block: its window
// cannot be entered in the device's window table, and it runs unknown to
// the phone. Room comes back: within the period of the timer that tries
// again, the window is in the table and named in front, as at a first show.
// From then on the phone knows it as if it never was full: a message's
// alert stands over the dimmed home screen, in the one Pellow the message
// started, and a second start of Panemo hands over to it and ends.
TEST(AFullDiskAtStart, PanemoJoinsThePhoneOnceThereIsRoom) {
    TempDevice outside;
    if (!run_on_small_disk("AFullDiskAtStart.PanemoWork", outside.root() / "small",
                           size_t{64} << 20)) {
        GTEST_SKIP() << kNoSmallDisk;
    }
}

// The work of the test above, on its small disk.
TEST(AFullDiskAtStart, PanemoWork) {
    if (!on_small_disk_run()) {
        GTEST_SKIP() << "run by PanemoJoinsThePhoneOnceThereIsRoom";
    }
    const std::optional<fs::path> disk = enter_small_disk();
    if (!disk) {
        GTEST_SKIP() << kNoSmallDisk;
    }
    FullDiskPhone phone(*disk);
    ASSERT_TRUE(phone.install(true));
    ASSERT_TRUE(phone.fill());

    Subprocess panemo({OSTREL_PANEMO, "run"}, phone.env(), true);
    ASSERT_TRUE(eventually([&] { return phone.socket_made(panemo.pid()); }, 30000))
        << panemo.output();
    {
        // Its start is over once it lets go of the instance lock.
        platform::InstanceLock lock(kPanemoClass);
        ASSERT_EQ(lock.acquire(std::chrono::seconds(30)), platform::FileLock::Result::Acquired);
    }
    EXPECT_FALSE(find_window_of(kPanemoClass)) << "no room for its entry";

    phone.make_room();
    ASSERT_TRUE(eventually([] { return find_window_of(kPanemoClass).has_value(); },
                           foundation::GameBase::kTryAgainMs + 2000))
        << "in the window table within the timer's period\n"
        << panemo.output();
    EXPECT_EQ(front_title(), u"Panemo") << "in front, as at a first show";
    ASSERT_TRUE(eventually([&] { return phone.logged("Panemo", "to front1") > 0; }, 30000))
        << "Panemo loaded";

    panemo_e2e::PellowGuard guard;
    const auto received =
        phone.tool({"sms", "receive", "--from", "+79161234567", "--text", "Room again"},
                   phone.env("alert.txt", "wait 1000\n" + phone.hold("alert") +
                                              phone.hold("counted") + "key Backspace\nwait 500\n"));
    ASSERT_EQ(received.status, 0) << received.out;
    const auto alert = phone.frame_at("alert");
    ASSERT_TRUE(alert);
    // Panemo, covered, draws no more: what it shares is the picture behind
    // the alert.
    const auto home = shared_frame_of(kPanemoClass);
    ASSERT_TRUE(home) << "Panemo shares its home screen";
    EXPECT_TRUE(alert_frames::popup_over(*alert, *home)) << "the alert over the home screen";
    EXPECT_EQ(windows_of(kPellowClass), 1) << "one Pellow";
    EXPECT_EQ(front_title(), u"Pellow");
    ASSERT_TRUE(phone.frame_at("counted"));
    EXPECT_TRUE(eventually([] { return windows_of(kPellowClass) == 0; })) << "Cancel ends Pellow";
    EXPECT_TRUE(eventually([] { return front_title() == u"Panemo"; })) << "in front again";

    const auto second = run_subprocess({OSTREL_PANEMO, "run"}, phone.env(), 30000, true);
    EXPECT_EQ(second.status, 0) << "the second start hands over and ends\n" << second.out;
    EXPECT_EQ(windows_of(kPanemoClass), 1);
    EXPECT_EQ(find_window_of(kPanemoClass)->pid, panemo.pid());

    ASSERT_TRUE(panemo.send_signal(SIGTERM));
    EXPECT_EQ(panemo.wait(30000), 0) << panemo.output();
}

// Panemo in a real window, on a screen with no window manager, starts on a
// disk with room for small files but not for its frame; room comes back and
// the frame is shared. Then another program's window does what Pellow's
// does for a message's alert: it comes over the home screen, minimises
// itself, and comes back a moment later. Panemo, named in front for that
// moment, wants the focus back. The X server is held from that moment until
// the window is back, so that whatever Panemo asked of the host is done
// after the window's return: the window the record names in front must
// still be on top with the focus.
TEST(AFullDiskAtStart, AWindowBackInFrontForAMomentRisesOverNoneInFrontSince) {
    TempDevice outside;
    if (!run_on_small_disk("AFullDiskAtStart.MomentWork", outside.root() / "small",
                           size_t{64} << 20)) {
        GTEST_SKIP() << kNoSmallDisk;
    }
}

// The work of the test above, on its small disk.
TEST(AFullDiskAtStart, MomentWork) {
    if (!on_small_disk_run()) {
        GTEST_SKIP() << "run by AWindowBackInFrontForAMomentRisesOverNoneInFrontSince";
    }
    const std::optional<fs::path> disk = enter_small_disk();
    if (!disk) {
        GTEST_SKIP() << kNoSmallDisk;
    }
    XvfbScreen x;
    if (!x.running()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    FullDiskPhone phone(*disk);
    ASSERT_TRUE(phone.install(true));
    ASSERT_TRUE(phone.fill(size_t{256} << 10));
    Subprocess panemo({OSTREL_PANEMO, "run"}, phone.in_window(x), true);
    ASSERT_TRUE(eventually(
        [&] {
            return phone.logged("Panemo", "to front1") > 0 && x.shows("Panemo") &&
                   front_title() == u"Panemo";
        },
        60000))
        << panemo.output();
    EXPECT_FALSE(shared_frame_of(kPanemoClass)) << "no room for the frame";
    phone.make_room();
    ASSERT_TRUE(eventually([] { return shared_frame_of(kPanemoClass) != nullptr; },
                           foundation::GameBase::kTryAgainMs + 2000))
        << "the frame shared once there is room";

    // The other program's window, in the table and over the home screen.
    x.open_window("Other", 480, 640);
    const auto other = platform::WindowRegistration::create(
        {u"Other", u"Other", true,
         platform::Device::current().run_dir() / ("w-" + std::to_string(getpid()) + "-1.sock")});
    ASSERT_TRUE(other);
    const int covered = phone.logged("Panemo", "GameBase: another window is in front");
    ASSERT_TRUE(platform::set_foreground(other->entry(), [&] { x.show_on_top(); }));
    ASSERT_TRUE(eventually([&] {
        return phone.logged("Panemo", "GameBase: another window is in front") > covered;
    })) << "Panemo hears that it is covered";

    // Minimised, then back once Panemo has read that it is in front again.
    // Panemo draws itself when its window is uncovered: that is done before
    // the server is held.
    x.hide();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int activated = phone.logged("Panemo", "GameBase: the window is in front again");
    x.hold_server();
    ASSERT_TRUE(platform::remove_from_screen(other->entry()));
    const bool heard = eventually([&] {
        return phone.logged("Panemo", "GameBase: the window is in front again") > activated;
    });
    std::thread back([&] { platform::set_foreground(other->entry(), [&] { x.show_on_top(); }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.let_go_of_server();
    back.join();
    ASSERT_TRUE(heard) << "Panemo hears that it is in front again";
    EXPECT_EQ(front_title(), u"Other");
    // What Panemo asked of the host is done by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<std::string> stacking = x.stacking();
    ASSERT_FALSE(stacking.empty());
    EXPECT_EQ(stacking.front(), "Other") << "the window in front on top";
    EXPECT_EQ(x.focused(), "Other") << "the window in front focused";

    ASSERT_TRUE(panemo.send_signal(SIGTERM));
    EXPECT_EQ(panemo.wait(30000), 0) << panemo.output();
}
