/*
 * Runs the device tool as a separate process on this test's device folder and checks that the
 * readers in this process see what it changes. Before each test the fixture initialises the device
 * with the tool, and every call passes the tool's path and the device root first. Tests cover
 * setting state keys, rejecting bad keys and values with exit status 2, config and power changes
 * recorded in the tool's journal, the lock watcher receiving bytes over a named queue, and start
 * commands failing once the shell is removed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/NamedQueue.h"
#include "framework/platform/state/SystemPower.h"
#include "shell/device/BluetoothRadio.h"
#include "shell/device/DeviceState.h"
#include "shell/device/PowerState.h"
#include "shell/device/RingProfile.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"

namespace panemo {

namespace {

// The tool changes the state of the device this test process runs in, as it
// would for a running shell; the readers then see the change.
class StateToolTest : public testing::Test {
protected:
    // A failed init stops the test, since every later call expects an initialised device.
    void SetUp() override { ASSERT_EQ(tool({"init"}).status, 0); }

    SubprocessResult tool(std::vector<std::string> args) const {
        // The tool path and device option go in front of the caller's arguments, which is why args
        // is taken by value and changed here.
        args.insert(args.begin(), {OSTREL_DEVICE_TOOL, "--device", device_.root().string()});
        return run_subprocess(args, {}, 20000, true);
    }

    void set(const std::string& key, const std::string& value) const {
        const auto result = tool({"state", "set", key, value});
        // On failure the message carries the key, the value and the tool's output.
        EXPECT_EQ(result.status, 0) << key << " " << value << ": " << result.out;
    }

    TempDevice device_;
};

}  // namespace

// Every key is set before any is read, so each reader must pick out its own value; the flag names
// charging and low combine into the single mask 0x08 | 0x02.
TEST_F(StateToolTest, SetValuesReadBackThroughTheReaders) {
    set("battery", "42");
    set("battery-flags", "charging,low");
    set("memory", "63");
    set("wifi", "on");
    set("signal", "75");
    set("operator", "Ostrel Net");
    set("cradled", "1");
    set("profile", "vibrate");
    set("unread-email", "4");
    set("unread-im", "2");
    set("active-tasks", "6");
    set("alarms", "on");
    set("bluetooth", "on");

    const BatteryState battery = battery_state();
    EXPECT_DOUBLE_EQ(battery.level, 0.42);
    EXPECT_EQ(battery.flags, 0x08 | 0x02);
    EXPECT_NEAR(memory_load().physical, 0.63, 1e-6);
    EXPECT_TRUE(is_wifi_on());
    EXPECT_DOUBLE_EQ(signal_strength(), 0.75);
    EXPECT_EQ(operator_name(u""), u"Ostrel Net");
    EXPECT_TRUE(is_cradled());
    EXPECT_EQ(ring_profile(), 1);
    EXPECT_EQ(unread_email_count(), 4);
    EXPECT_EQ(unread_im_count(), 2);
    EXPECT_EQ(active_task_count(), 6);
    EXPECT_TRUE(alarms_on());
    EXPECT_TRUE(is_bluetooth_on());

    set("battery", "unknown");
    set("wifi", "off");
    set("operator", "");
    set("alarms", "missing");
    set("bluetooth", "off");
    // The second round checks reset values: an unknown battery reads 0, an empty operator name
    // gives the fallback, and alarms set to missing read off.
    EXPECT_DOUBLE_EQ(battery_state().level, 0.0);
    EXPECT_FALSE(is_wifi_on());
    EXPECT_EQ(operator_name(u"none"), u"none");
    EXPECT_FALSE(alarms_on());
    EXPECT_FALSE(is_bluetooth_on());
}

// Signal is first set to 30 so the last checks can show that no rejected call changed it.
// Out-of-range or non-numeric numbers, an unknown flag, unsupported keys and a missing value all
// exit with 2.
TEST_F(StateToolTest, BadKeysAndValuesChangeNothing) {
    set("signal", "30");
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"state", "set", "signal", "101"}, 2},
        {{"state", "set", "signal", "-1"}, 2},
        {{"state", "set", "signal", "3x"}, 2},
        {{"state", "set", "battery-flags", "hot"}, 2},
        {{"state", "set", "orientation", "45"}, 2},
        {{"state", "set", "volume", "3"}, 2},
        {{"state", "get", "volume"}, 2},
        {{"state", "set", "signal"}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tool(c.args).status, c.status) << c.args[2];
    }
    EXPECT_DOUBLE_EQ(signal_strength(), 0.30);
    // get prints the stored value as a bare number and a newline.
    const auto got = tool({"state", "get", "signal"});
    EXPECT_EQ(got.out, "30\n");
}

TEST_F(StateToolTest, RotationAndPowerAreJournalledAndKept) {
    set("orientation", "270");
    set("power", "suspend");
    platform::Device::current().reload_config();
    EXPECT_EQ(platform::Device::current().config().get_int("orientation", 0), 3);
    EXPECT_EQ(platform::power_state(), u"suspend");
    const std::string journal = tool({"journal"}).out;
    EXPECT_NE(journal.find(" rotate 270\n"), std::string::npos) << journal;
    EXPECT_NE(journal.find(" power suspend\n"), std::string::npos) << journal;
}

// Also in a device deeper than a socket address holds.
TEST_F(StateToolTest, LockWatchPrintsEachByte) {
    const std::filesystem::path shallow = device_.root();
    // The same check runs in the normal folder and in a deep one whose queue path is longer than a
    // socket address holds.
    const std::filesystem::path deep = device_.make_deep_device(200);
    for (const std::filesystem::path& folder : {shallow, deep}) {
        // The queue path below is resolved from the current device, so it must be the folder the
        // watcher uses.
        platform::Device::set_current(folder);
        Subprocess watch({OSTREL_DEVICE_TOOL, "--device", folder.string(), "lock", "watch"}, {},
                         true);
        ASSERT_TRUE(watch.started());
        const auto path = platform::message_queue_path(u"Ostrel/Panemo");
        ASSERT_TRUE(path);
        // Waits up to 500 × 10 ms, 5 s, for the watcher to create the queue file before a writer
        // opens it.
        for (int i = 0; i < 500 && !std::filesystem::exists(*path); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const auto writer = platform::NamedQueueWriter::open(u"Ostrel/Panemo", 274);
        ASSERT_TRUE(writer);
        // The watcher prints each byte it receives as a decimal line, so 16 then 17 must appear in
        // that order.
        const uint8_t locked = 16, unlocked = 17;
        EXPECT_TRUE(writer->write({&locked, 1}, std::chrono::milliseconds(1000))) << folder;
        EXPECT_TRUE(writer->write({&unlocked, 1}, std::chrono::milliseconds(1000))) << folder;
        // Output arrives asynchronously, so this polls again for up to 5 s before comparing.
        for (int i = 0; i < 500 && watch.output() != "16\n17\n"; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(watch.output(), "16\n17\n") << folder;
    }
}

TEST_F(StateToolTest, TheStartsOfTheShellNeedTheShellInstalled) {
    // init installs the shell of this build; this phone has none.
    std::filesystem::remove_all(device_.host("Program Files/Ostrel/Panemo"));
    // Once the installed shell folder is gone, both lock up and start exit with 1 and name the
    // missing executable in their output.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"lock", "up"}, std::vector<std::string>{"start"}}) {
        const auto result = tool(command);
        EXPECT_EQ(result.status, 1) << command[0];
        EXPECT_NE(result.out.find("Panemo.exe"), std::string::npos) << result.out;
    }
}

}  // namespace panemo
