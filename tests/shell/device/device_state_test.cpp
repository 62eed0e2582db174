/*
 * Checks the shell's device-state readers against the values they read: registry values written
 * through the platform store, battery and sound state set through platform calls, and settings in
 * the device's config file. Each test builds its own TempDevice as a fixture member. The helpers
 * profile and alarm_flags prepare that state before a reader is called. Several tests run a table
 * of cases in order through one reader, so each case overwrites what the previous one left. The
 * weekday test needs no device and so uses plain TEST.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/registry/RegistryStore.h"
#include "framework/platform/state/PowerStatus.h"
#include "framework/platform/state/SoundService.h"
#include "shell/device/BluetoothRadio.h"
#include "shell/device/DeviceState.h"
#include "shell/device/PowerState.h"
#include "shell/device/RingProfile.h"
#include "tests/support/TempDevice.h"

namespace panemo {

namespace {

constexpr const char16_t* kHardware = u"HKEY_LOCAL_MACHINE\\System\\State\\Hardware";
constexpr const char16_t* kPhone = u"HKEY_LOCAL_MACHINE\\System\\State\\Phone";
constexpr const char16_t* kClocks[] = {u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Clock\\0",
                                       u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Clock\\1",
                                       u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Clock\\2"};

// Fixture whose only state is the temporary device; the helpers below write into it.
class DeviceStateTest : public testing::Test {
protected:
    // Writes the text as device.conf one folder above the device path, then reloads the current
    // Device's config so readers such as ring_profile and memory_load are called after the new
    // settings are loaded.
    void profile(const std::string& text) {
        device_.write_file("../device.conf", text);
        platform::Device::current().reload_config();
    }

    // Writes the three clocks' "AlarmFlags"; a missing entry leaves a clock
    // without the value.
    void alarm_flags(const std::vector<std::optional<std::vector<uint8_t>>>& clocks) {
        // Writes go straight to the current registry store; a null store ends the test here
        // instead of reaching the dereferences below.
        platform::RegistryStore* store = platform::RegistryStore::current();
        ASSERT_NE(store, nullptr);
        // kClocks has three entries, so callers pass at most three; a shorter vector leaves the
        // later clocks untouched.
        for (size_t i = 0; i < clocks.size(); ++i) {
            if (clocks[i]) {
                ASSERT_TRUE(
                    store->set(kClocks[i], u"AlarmFlags", {platform::RegType::Binary, *clocks[i]}));
            } else {
                // Its result is not checked, so removing a value that is already absent still
                // passes.
                store->remove_value(kClocks[i], u"AlarmFlags");
            }
        }
    }

    TempDevice device_;
};

}  // namespace

// Only bit four (16) decides: 17 adds bit zero and stays on, while 0xFFEF sets every low bit
// except that one and reads off. Before any write the value is missing and reads off.
TEST_F(DeviceStateTest, WifiIsOnExactlyWithBitFour) {
    const struct {
        uint32_t value;
        bool on;
    } cases[] = {{16, true}, {17, true}, {1, false}, {0, false}, {0xFFEF, false}};
    EXPECT_FALSE(is_wifi_on()) << "missing";
    for (const auto& c : cases) {
        ASSERT_TRUE(registry_write_dword(kHardware, u"WiFi", c.value));
        EXPECT_EQ(is_wifi_on(), c.on) << c.value;
    }
}

// The raw signal value is scaled to a fraction, so 75 reads 0.75. The operator name falls back to
// the given text while none is stored, and a Cradled value of 2 counts as cradled, not only 1.
TEST_F(DeviceStateTest, PhoneValuesReadAsTheIconsUseThem) {
    EXPECT_DOUBLE_EQ(signal_strength(), 0.0);
    EXPECT_EQ(operator_name(u"No service"), u"No service");
    EXPECT_FALSE(is_cradled());
    ASSERT_TRUE(registry_write_dword(kPhone, u"Signal Strength Raw", 75));
    ASSERT_TRUE(registry_write_string(kPhone, u"Current Operator Name", u"Ostrel Net"));
    ASSERT_TRUE(registry_write_dword(kHardware, u"Cradled", 2));
    EXPECT_DOUBLE_EQ(signal_strength(), 0.75);
    EXPECT_EQ(operator_name(u"No service"), u"Ostrel Net");
    EXPECT_TRUE(is_cradled());
}

// The distinct values 3, 5, 7 and 11 show that no count picks up another's key; with nothing
// written all four sum to 0.
TEST_F(DeviceStateTest, CountsReadTheirOwnValues) {
    EXPECT_EQ(unread_email_count() + unread_sms_count() + unread_im_count() + active_task_count(),
              0);
    registry_write_dword(u"HKEY_CURRENT_USER\\System\\State\\Messages\\TotalEmail\\Unread",
                         u"Count", 3);
    registry_write_dword(u"HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread", u"Count", 5);
    registry_write_dword(u"HKEY_LOCAL_MACHINE\\Services\\Windows Live\\Plugins\\Messaging\\IMCall",
                         u"UnreadCount", 7);
    registry_write_dword(u"HKEY_CURRENT_USER\\System\\State\\Tasks", u"Active", 11);
    EXPECT_EQ(unread_email_count(), 3);
    EXPECT_EQ(unread_sms_count(), 5);
    EXPECT_EQ(unread_im_count(), 7);
    EXPECT_EQ(active_task_count(), 11);
}

// weekday numbers Monday as 0 through Sunday as 6: 2006-01-01 was a Sunday and reads 6, and the
// next day reads 0. The century dates check the leap-year rule, e.g. 1900-03-01 must read 3
// (Thursday) because 1900 had no 29 February.
TEST(Weekday, CountsFromTheFirstSundayOf2006) {
    const struct {
        uint16_t year, month, day;
        int weekday;
    } cases[] = {
        {2005, 12, 31, 5},                                      // Saturday, before the epoch year
        {2008, 2, 29, 4},                                       // Friday, a leap day
        {2006, 1, 1, 6},   {2006, 1, 2, 0}, {2000, 3, 1, 2},    // 2000 is a leap year
        {1900, 3, 1, 3},   {2100, 3, 1, 0}, {2026, 12, 15, 1},  // 1900 and 2100 are not
    };
    for (const auto& c : cases) {
        SystemTime date;
        date.year = c.year;
        date.month = c.month;
        date.day = c.day;
        EXPECT_EQ(weekday(date), c.weekday) << c.year << "-" << c.month << "-" << c.day;
    }
}

// A clock whose AlarmFlags is missing or a single zero byte does not turn alarms on; any other
// value does, including {0, 0}. A missing value neither ends the check nor counts as set, so
// {missing, missing, {1}} reads on.
TEST_F(DeviceStateTest, AlarmsAreOnWhenAnyClockHasFlagsOtherThanOneZeroByte) {
    using Flags = std::optional<std::vector<uint8_t>>;
    const Flags zero = std::vector<uint8_t>{0};
    const Flags set = std::vector<uint8_t>{1};
    const struct {
        const char* name;
        std::vector<Flags> clocks;
        bool on;
    } cases[] = {
        {"all zero", {zero, zero, zero}, false},
        {"all missing", {std::nullopt, std::nullopt, std::nullopt}, false},
        {"first missing", {std::nullopt, zero, zero}, false},
        {"later missing after a set one", {zero, set, std::nullopt}, true},
        {"missing after a zero one", {zero, std::nullopt, std::nullopt}, false},
        {"last set", {std::nullopt, std::nullopt, set}, true},
        {"two zero bytes", {std::vector<uint8_t>{0, 0}, zero, zero}, true},
    };
    for (const auto& c : cases) {
        // Each case writes or removes all three values, so no case depends on what the previous
        // one left.
        alarm_flags(c.clocks);
        EXPECT_EQ(alarms_on(), c.on) << c.name;
    }
}

TEST_F(DeviceStateTest, BatteryLevelAndFlagsAsThePowerStatusHasThem) {
    // The level is scaled to a fraction, 55 reading 0.55, and the flags pass through unchanged.
    ASSERT_TRUE(platform::set_battery_state(55, platform::kBatteryFlagCharging));
    BatteryState state = battery_state();
    EXPECT_DOUBLE_EQ(state.level, 0.55);
    EXPECT_EQ(state.flags, platform::kBatteryFlagCharging);

    // An unknown level never draws a bar past its end: it reads as empty,
    // the flags kept.
    ASSERT_TRUE(
        platform::set_battery_state(platform::kBatteryLifeUnknown, platform::kBatteryFlagUnknown));
    state = battery_state();
    EXPECT_DOUBLE_EQ(state.level, 0.0);
    EXPECT_EQ(state.flags, platform::kBatteryFlagUnknown);
}

TEST_F(DeviceStateTest, MemoryLoadIsTheUsedFraction) {
    // The config totals 1000 and 200 do not scale the result: the stored loads 45 and 10 read
    // directly as 0.45 and 0.10.
    profile("memory_total = 1000\nvirtual_total = 200\n");
    registry_write_dword(u"HKEY_LOCAL_MACHINE\\System\\Ostrel\\Device", u"MemoryLoad", 45);
    registry_write_dword(u"HKEY_LOCAL_MACHINE\\System\\Ostrel\\Device", u"VirtualMemoryLoad", 10);
    const MemoryLoad load = memory_load();
    EXPECT_DOUBLE_EQ(load.physical, 0.45);
    EXPECT_DOUBLE_EQ(load.virtual_memory, 0.10);
}

// The sound set for all events picks the profile: On and File give 0, Vibrate 1, None 2. The
// second loop sets each profile and reads it back, in an order that changes it at every step.
TEST_F(DeviceStateTest, RingProfileFollowsTheSoundOfAllEvents) {
    const struct {
        platform::SoundType type;
        int profile;
    } cases[] = {{platform::SoundType::On, 0},
                 {platform::SoundType::File, 0},
                 {platform::SoundType::Vibrate, 1},
                 {platform::SoundType::None, 2}};
    for (const auto& c : cases) {
        platform::SoundFile sound;
        sound.type = c.type;
        ASSERT_TRUE(platform::set_sound(platform::kSoundEventAll, sound));
        EXPECT_EQ(ring_profile(), c.profile) << static_cast<int>(c.type);
    }
    for (const int profile : {1, 2, 0}) {
        set_ring_profile(profile);
        EXPECT_EQ(ring_profile(), profile);
    }
}

// With sound_service = 0 the reader reports 2 whatever was set, and the set_ring_profile(0) made
// meanwhile is lost, so the earlier 1 reads again once the service is back.
TEST_F(DeviceStateTest, WithoutTheSoundServiceTheProfileIsSilentAndFixed) {
    set_ring_profile(1);
    profile("sound_service = 0\n");
    EXPECT_EQ(ring_profile(), 2);
    set_ring_profile(0);
    profile("sound_service = 1\n");
    EXPECT_EQ(ring_profile(), 1) << "a change while the service was gone is not applied";
}

TEST_F(DeviceStateTest, BluetoothStateValueComesFirst) {
    // Bit zero of the state value means on: 0x9 reads on, and switching the radio off clears only
    // that bit, leaving 0x8.
    ASSERT_TRUE(registry_write_dword(kHardware, u"Bluetooth", 0x9));
    EXPECT_TRUE(is_bluetooth_on());
    // The utility switches the radio and the state value with it.
    EXPECT_TRUE(bluetooth_radio_off());
    EXPECT_FALSE(is_bluetooth_on());
    uint32_t value = 0;
    ASSERT_TRUE(registry_read_dword(kHardware, u"Bluetooth", value));
    EXPECT_EQ(value, 0x8u) << "other bits are kept";
}

TEST_F(DeviceStateTest, WithoutTheStateValueTheUtilityAnswers) {
    // With no state value, the reader follows the radio as switched by bluetooth_radio_on, and
    // switching does not create the value.
    EXPECT_FALSE(is_bluetooth_on());
    EXPECT_TRUE(bluetooth_radio_on());
    EXPECT_TRUE(is_bluetooth_on());
    uint32_t value = 0;
    EXPECT_FALSE(registry_read_dword(kHardware, u"Bluetooth", value))
        << "a device without the state value stays without it";
}

TEST_F(DeviceStateTest, TheTrayWindowAnswersWhenTheDeviceHasOne) {
    // With bluetooth_tray = 1 the reader follows both switches while no state value is written.
    profile("bluetooth_tray = 1\n");
    EXPECT_FALSE(is_bluetooth_on());
    EXPECT_TRUE(bluetooth_radio_on());
    EXPECT_TRUE(is_bluetooth_on());
    EXPECT_TRUE(bluetooth_radio_off());
    EXPECT_FALSE(is_bluetooth_on());
}

}  // namespace panemo
