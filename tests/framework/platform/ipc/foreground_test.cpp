#include "framework/platform/ipc/Foreground.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/ForegroundWatcher.h"
#include "framework/platform/ipc/PresentedFrame.h"
#include "framework/platform/ipc/WindowClient.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "tests/framework/platform/ipc/ChildProcess.h"
#include "tests/support/TempDevice.h"

using platform::foreground_window;
using platform::set_foreground;
using platform::WindowRegistration;

namespace {

class ForegroundTest : public ::testing::Test {
protected:
    // A window with a made-up socket name: nothing here talks to it.
    std::unique_ptr<WindowRegistration> add(const WString& class_name) {
        const std::string socket =
            "w-" + std::to_string(getpid()) + "-" + std::to_string(++sockets_) + ".sock";
        return WindowRegistration::create(
            {class_name, class_name, true, platform::Device::current().run_dir() / socket});
    }

    TempDevice device_;
    int sockets_{0};
};

}  // namespace

TEST_F(ForegroundTest, TheLastWindowPutInFrontIsTheAnswer) {
    EXPECT_FALSE(foreground_window());
    auto home = add(u"Home");
    auto sms = add(u"Sms");
    ASSERT_TRUE(home && sms);
    ASSERT_TRUE(set_foreground(home->entry()));
    ASSERT_TRUE(foreground_window());
    EXPECT_EQ(foreground_window()->class_name, u"Home");
    ASSERT_TRUE(set_foreground(sms->entry()));
    EXPECT_EQ(foreground_window()->id, sms->entry().id);
    // Asking a window to come forward names it, even when it never answers.
    platform::bring_to_front(home->entry(), std::chrono::milliseconds(50));
    EXPECT_EQ(foreground_window()->class_name, u"Home");
    // A window that is gone is not in front: the one below it is.
    home.reset();
    ASSERT_TRUE(foreground_window());
    EXPECT_EQ(foreground_window()->class_name, u"Sms");
    sms.reset();
    EXPECT_FALSE(foreground_window());
}

TEST_F(ForegroundTest, AWindowOfAnEndedProcessIsNeverInFront) {
    auto mine = add(u"Mine");
    ASSERT_TRUE(mine && set_foreground(mine->entry()));
    // The child's window stays in the table: it ends without unregistering.
    ASSERT_EQ(run_in_child([this] {
                  auto theirs = add(u"Theirs").release();
                  return theirs && set_foreground(theirs->entry()) ? 0 : 1;
              }),
              0);
    ASSERT_TRUE(foreground_window());
    EXPECT_EQ(foreground_window()->class_name, u"Mine");
}

// The screen stacks the windows shown, front first; a window taken off it
// (minimised) leaves the one below it in front, until it comes forward again.
TEST_F(ForegroundTest, AWindowTakenOffTheScreenLeavesTheOneBelowInFront) {
    auto home = add(u"Home");
    auto sms = add(u"Sms");
    auto settings = add(u"Settings");
    auto hidden = add(u"Hidden");  // never shown
    ASSERT_TRUE(home && sms && settings && hidden);
    for (const auto* window : {&home, &sms, &settings}) {
        ASSERT_TRUE(set_foreground((*window)->entry()));
    }
    const auto classes = [] {
        std::vector<WString> names;
        for (const auto& window : platform::screen_windows()) {
            names.push_back(window.class_name);
        }
        return names;
    };
    EXPECT_EQ(classes(), (std::vector<WString>{u"Settings", u"Sms", u"Home"}));
    ASSERT_TRUE(platform::remove_from_screen(settings->entry()));
    EXPECT_EQ(foreground_window()->class_name, u"Sms");
    ASSERT_TRUE(platform::remove_from_screen(home->entry()));
    ASSERT_TRUE(platform::remove_from_screen(hidden->entry()));
    EXPECT_EQ(classes(), std::vector<WString>{u"Sms"});
    ASSERT_TRUE(set_foreground(settings->entry()));
    ASSERT_TRUE(set_foreground(sms->entry()));
    EXPECT_EQ(classes(), (std::vector<WString>{u"Sms", u"Settings"})) << "each window once";
}

// A record that does not read as a whole puts nothing in front.
TEST_F(ForegroundTest, AMalformedRecordShowsNothing) {
    auto home = add(u"Home");
    ASSERT_TRUE(home && set_foreground(home->entry()));
    const std::filesystem::path record = platform::Device::current().run_dir() / "foreground";
    const std::string line =
        std::to_string(home->entry().id) + " " + std::to_string(home->entry().pid) + " " +
        std::to_string(home->entry().process_start) + " " + home->entry().socket_name + "\n";
    ASSERT_EQ(device_.read_file("../run/foreground"), "ostrel-screen 1\n" + line);
    const std::string texts[] = {
        "",
        "ostrel-screen 2\n" + line,
        "ostrel-screen 1" + line,
        "ostrel-screen 1\n" + line.substr(0, line.size() - 1),
        "ostrel-screen 1\nx " + line,
        "ostrel-screen 1\n" + std::to_string(home->entry().id) + " \n",
    };
    for (const std::string& text : texts) {
        std::ofstream(record, std::ios::trunc) << text;
        EXPECT_FALSE(foreground_window()) << text;
    }
}

// Putting the window in front that the record names in front already
// replaces no file (its watchers still hear of it); a change replaces the
// record whole.
TEST_F(ForegroundTest, ARecordThatSaysItAlreadyIsNotWrittenAgain) {
    auto home = add(u"Home");
    auto sms = add(u"Sms");
    ASSERT_TRUE(home && sms);
    const std::filesystem::path record = platform::Device::current().run_dir() / "foreground";
    const auto inode = [&] {
        struct stat info {};
        return ::stat(record.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    ASSERT_TRUE(set_foreground(home->entry()));
    const auto first = inode();
    ASSERT_NE(first, 0u);
    std::atomic<int> heard{0};
    auto watcher = platform::ForegroundWatcher::start([&heard] { ++heard; });
    ASSERT_TRUE(watcher);
    ASSERT_TRUE(set_foreground(home->entry()));
    EXPECT_EQ(inode(), first);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (heard == 0 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(heard, 0) << "the watchers hear of the window put in front again";
    ASSERT_TRUE(set_foreground(sms->entry()));
    EXPECT_NE(inode(), first);
    EXPECT_EQ(foreground_window()->class_name, u"Sms");
}

// A window's frame of a new size put in place (PresentedFrame) is told to
// whom asks for it, apart from the window in front; a frame written again
// in place is not, so that a program's frames wake no other program.
TEST_F(ForegroundTest, AFrameOfANewSizeIsToldApartFromTheWindowInFront) {
    auto home = add(u"Home");
    ASSERT_TRUE(home && set_foreground(home->entry()));
    std::atomic<int> fronts{0};
    std::atomic<int> frames{0};
    auto watcher =
        platform::ForegroundWatcher::start([&fronts] { ++fronts; }, [&frames] { ++frames; });
    ASSERT_TRUE(watcher);
    const auto heard = [](const std::atomic<int>& count) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (count == 0 && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return count > 0;
    };
    platform::PresentedFrame shared(home->entry().socket_path);
    const auto frame = platform::create_surface(48, 64);
    ASSERT_TRUE(frame && shared.publish(*frame));
    EXPECT_TRUE(heard(frames)) << "the first frame";
    const auto turned = platform::create_surface(64, 48);
    frames = 0;
    ASSERT_TRUE(turned && shared.publish(*turned));
    EXPECT_TRUE(heard(frames)) << "a frame of the turned size";
    EXPECT_EQ(fronts, 0) << "the window in front stays";

    // Sent through a change of the front, which the watcher tells after the
    // frames it saw before: no frame was told meanwhile.
    frames = 0;
    ASSERT_TRUE(shared.publish(*turned));
    auto sms = add(u"Sms");
    ASSERT_TRUE(sms && set_foreground(sms->entry()));
    EXPECT_TRUE(heard(fronts));
    EXPECT_EQ(frames, 0);
}

// What a program does to its host window for the record (raise it, give it
// the focus) is done before any other program can change the record, so
// that the host stacks the windows in the order the record changed: a
// window brought to the front meanwhile waits until it is done, and a
// window that was in front a moment ago acts only while the record still
// names it.
TEST_F(ForegroundTest, TheHostIsToldInTheOrderTheRecordChanges) {
    auto home = add(u"Home");
    auto sms = add(u"Sms");
    ASSERT_TRUE(home && sms);
    // What each program did to the host, in order.
    std::mutex mutex;
    std::vector<std::string> host;
    const auto tell_host = [&](const std::string& what) {
        std::lock_guard lock(mutex);
        host.push_back(what);
    };
    std::thread later;
    // The other program comes to the front while this one raises its window.
    const auto raise_while_sms_comes = [&](const char* what) {
        return [&, what] {
            later = std::thread(
                [&] { set_foreground(sms->entry(), [&] { tell_host("sms raised"); }); });
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            tell_host(what);
            EXPECT_EQ(foreground_window()->class_name, u"Home") << what << ": no change yet";
        };
    };

    ASSERT_TRUE(set_foreground(home->entry(), raise_while_sms_comes("home raised")));
    later.join();
    EXPECT_EQ(host, (std::vector<std::string>{"home raised", "sms raised"}));
    EXPECT_EQ(foreground_window()->class_name, u"Sms");

    host.clear();
    EXPECT_FALSE(platform::act_in_front(home->entry(), [&] { tell_host("home focused"); }))
        << "another window is in front now";
    EXPECT_TRUE(host.empty());
    ASSERT_TRUE(platform::remove_from_screen(sms->entry()));
    ASSERT_TRUE(platform::act_in_front(home->entry(), raise_while_sms_comes("home focused")));
    later.join();
    EXPECT_EQ(host, (std::vector<std::string>{"home focused", "sms raised"}));

    host.clear();
    sms.reset();
    EXPECT_TRUE(platform::act_in_front(home->entry(), [&] { tell_host("home focused"); }))
        << "the window below one that ended is in front";
    EXPECT_EQ(host, std::vector<std::string>{"home focused"});
}
