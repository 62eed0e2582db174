#include "framework/platform/ipc/Foreground.h"

#include <gtest/gtest.h>

#include <chrono>

#include "framework/platform/device/Device.h"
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
    // A window that is gone is not in front.
    home.reset();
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
    EXPECT_FALSE(foreground_window());
}
