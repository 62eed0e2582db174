/*
 * Checks that main_window_in_front is false on a fresh device, true once a window registered by
 * this process is made the foreground, and false again after that registration is destroyed.
 */
#include "framework/foundation/program/ForegroundWindow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "tests/support/TempDevice.h"

namespace foundation {

TEST(ForegroundWindow, TellsWhetherThisProgramIsInFront) {
    TempDevice device;
    EXPECT_FALSE(main_window_in_front());
    // The socket file name carries this process id.
    const std::string socket = "w-" + std::to_string(getpid()) + "-1.sock";
    auto window = platform::WindowRegistration::create(
        {u"Main", u"Main", true, platform::Device::current().run_dir() / socket});
    ASSERT_TRUE(window);
    ASSERT_TRUE(platform::set_foreground(window->entry()));
    EXPECT_TRUE(main_window_in_front());
    window.reset();
    EXPECT_FALSE(main_window_in_front());
}

}  // namespace foundation
