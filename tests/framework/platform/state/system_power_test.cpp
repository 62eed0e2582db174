/*
 * Tests device state calls. Changing the display orientation rewrites one entry of the device
 * configuration, journals a rotate line and sends a setting-change request to windows registered
 * with a window server. Power requests move power_state through sleep, suspend and on, and each
 * one is journaled in order.
 */
#include "framework/platform/state/SystemPower.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/ipc/WindowServer.h"
#include "framework/platform/window_messages/MessageNumbers.h"
#include "tests/support/TempDevice.h"

namespace {

// Reads the whole journal of the current device, and gives empty text if the file cannot be
// opened.
std::string journal_text() {
    std::ifstream in(platform::Device::current().journal_file());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(SystemPower, RotationRewritesTheProfileAndTellsTheRunningWindows) {
    TempDevice device;
    // Writes a profile with two entries, so the test can see that rotation changes only
    // orientation.
    device.write_file("../device.conf", "screen_width = 320\norientation = 0\n");
    platform::Device::current().reload_config();

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<uint64_t> wparams;
    // The handler runs on the server's side, so the received wparams are guarded by the mutex and
    // signalled through changed. Every request is answered with 1.
    auto server = platform::WindowServer::start([&](const platform::WindowRequest& request) {
        std::lock_guard lock(mutex);
        if (request.kind == platform::WindowRequestKind::SettingChange) {
            wparams.push_back(request.data_id);
            changed.notify_all();
        }
        return int64_t{1};
    });
    ASSERT_TRUE(server);
    auto window = platform::WindowRegistration::create(
        {u"HideraClass_Pellow", u"Pellow", true, server->socket_path()});
    ASSERT_TRUE(window);

    ASSERT_TRUE(platform::change_display_orientation(1));
    // An orientation of 4 is refused and must not replace the 1 just written.
    EXPECT_FALSE(platform::change_display_orientation(4));
    EXPECT_EQ(platform::Device::current().config().get_int("orientation", 0), 1);
    EXPECT_EQ(platform::Device::current().config().get_int("screen_width", 0), 320)
        << "the rest of the profile is kept";
    std::unique_lock lock(mutex);
    // The setting change arrives asynchronously, so the test waits up to five seconds for the
    // first one.
    changed.wait_for(lock, std::chrono::seconds(5), [&] { return !wparams.empty(); });
    EXPECT_EQ(wparams, std::vector<uint64_t>{platform::SETTINGCHANGE_RESET});
    // Orientation 1 is journaled as rotate 90.
    EXPECT_NE(journal_text().find(" rotate 90\n"), std::string::npos);
}

TEST(SystemPower, SuspendAndSleepAreStatesOfTheDevice) {
    TempDevice device;
    EXPECT_EQ(platform::power_state(), u"on");
    ASSERT_TRUE(platform::request_device_sleep());
    EXPECT_EQ(platform::power_state(), u"sleep");
    ASSERT_TRUE(platform::request_suspend());
    EXPECT_EQ(platform::power_state(), u"suspend");
    ASSERT_TRUE(platform::request_power_on());
    EXPECT_EQ(platform::power_state(), u"on");
    const std::string journal = journal_text();
    // The journal order must follow the order of the requests.
    EXPECT_LT(journal.find(" power sleep\n"), journal.find(" power suspend\n"));
    EXPECT_LT(journal.find(" power suspend\n"), journal.find(" power on\n"));
}
