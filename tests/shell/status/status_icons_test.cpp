/*
 * Tests the status bar icons on the StatusIconTest fixture. Each icon is built from the fixture's
 * properties and a shell item, and is fed values through set, registry writes or device files. The
 * tests read the results back through the fixture's views: badge, shown, state, text and child.
 * Icons read their sources when built and again on refresh, which plays the status tick; a bare
 * store notification does not make them read again. Later tests check click actions recorded in
 * the journal, listener registration on the store, and the skin exceptions thrown when a section
 * or child node is absent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/strings/Numbers.h"
#include "framework/foundation/time/DateTime.h"
#include "framework/platform/state/MemoryStatus.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "shell/device/DeviceState.h"
#include "shell/status/ActiveSyncIcon.h"
#include "shell/status/BatteryIcon.h"
#include "shell/status/BluetoothStatusIcon.h"
#include "shell/status/CalendarIcon.h"
#include "shell/status/ClockIcon.h"
#include "shell/status/EmailIcon.h"
#include "shell/status/MemoryIcon.h"
#include "shell/status/OperatorIcon.h"
#include "shell/status/PhoneIcon.h"
#include "shell/status/ProfileIcon.h"
#include "shell/status/ScreenIcon.h"
#include "shell/status/SmsIcon.h"
#include "shell/status/TasksIcon.h"
#include "shell/status/WifiIcon.h"
#include "tests/shell/status/StatusIconFixture.h"

namespace panemo {

namespace {

using IconMaker = std::function<std::unique_ptr<Icon>(Properties&, const ShellItem&)>;

// Wraps a concrete icon type's constructor in an IconMaker, so the table-driven tests can build
// different icon kinds in one loop; the lambda captures nothing and can be called any number of
// times.
template <typename Kind>
IconMaker maker() {
    return [](Properties& properties, const ShellItem& item) {
        return std::make_unique<Kind>(properties, item);
    };
}

}  // namespace

// Each case pairs an icon kind with the way its count reaches the device: three go through the
// fixture's set keys, and SMS goes through a registry DWORD. For every kind the test checks three
// things: the count is read at construction, a count of 0 empties the badge rather than showing
// "0", and a two-digit count of 17 is shown whole.
TEST_F(StatusIconTest, CountsShowAsTheBadgeOnEachStatusTick) {
    const struct {
        const char* name;
        IconMaker make;
        std::function<void(int)> set_count;
    } cases[] = {
        {"phone", maker<PhoneIcon>(), [&](int n) { set("missed-calls", std::to_string(n)); }},
        {"email", maker<EmailIcon>(), [&](int n) { set("unread-email", std::to_string(n)); }},
        {"sms", maker<SmsIcon>(),
         [](int n) {
             // The SMS count comes from the registry rather than a fixture key, so this lambda
             // needs no capture.
             registry_write_dword(u"HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread",
                                  u"Count", static_cast<uint32_t>(n));
         }},
        {"tasks", maker<TasksIcon>(), [&](int n) { set("active-tasks", std::to_string(n)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set_count(2);
        // Every kind is built from the same item and shortcut; only the source of the count
        // differs between cases.
        auto icon = c.make(properties_, item(u"x", u"\\Windows\\Start Menu\\Tasks.lnk"));
        EXPECT_EQ(badge(*icon), u"2") << "read when built";
        c.set_count(0);
        // A default-built ShellEvent posted through the store must not make the icon re-read, so
        // the badge still shows the count from construction.
        store_->notify(ShellEvent{});
        EXPECT_EQ(badge(*icon), u"2") << "only a status tick reads again";
        refresh();
        EXPECT_EQ(badge(*icon), u"");
        c.set_count(17);
        refresh();
        EXPECT_EQ(badge(*icon), u"17");
    }
}

// Before any refresh, the charging, critical and critical-bar children are all hidden. Each case
// then sets the level and the flags and refreshes. Both bars must carry the level as a fraction
// (60 gives 0.6). The plain bar is shown only when neither the single charging state nor the
// single critical state holds; critical shows the critical sign and critical bar together.
TEST_F(StatusIconTest, BatteryShowsTheBarAndSignsItsFlagsCallFor) {
    BatteryIcon icon(properties_, item(u"battery"));
    EXPECT_FALSE(shown(icon, u"charging"));
    EXPECT_FALSE(shown(icon, u"critical"));
    EXPECT_FALSE(shown(icon, u"power_progress_critical"));
    const struct {
        const char* level;
        const char* flags;
        double value;
        bool bar, charging, critical;
    } cases[] = {
        {"60", "charging", 0.6, false, true, false},
        {"3", "critical", 0.03, false, false, true},
        {"90", "high", 0.9, true, false, false},
        // Several bits at once are none of the single states.
        {"40", "charging,low", 0.4, true, false, false},
        // An unknown battery draws an empty bar, not one past its end.
        {"unknown", "255", 0.0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.flags);
        set("battery", c.level);
        set("battery-flags", c.flags);
        refresh();
        // Both bars get the value whichever of them is visible, so a change of state needs no new
        // value.
        EXPECT_DOUBLE_EQ(child<Progress>(icon, u"power_progress").value, c.value);
        EXPECT_DOUBLE_EQ(child<Progress>(icon, u"power_progress_critical").value, c.value);
        EXPECT_EQ(shown(icon, u"power_progress"), c.bar);
        EXPECT_EQ(shown(icon, u"charging"), c.charging);
        EXPECT_EQ(shown(icon, u"critical"), c.critical);
        EXPECT_EQ(shown(icon, u"power_progress_critical"), c.critical);
    }
}

// Each icon hides its generic image child from construction and maps every read value to a state
// index of its indicator child; for example, profile "silent" gives state 2 and "ring" gives 0.
TEST_F(StatusIconTest, StateIconsShowTheReadersValueInPlaceOfTheirPicture) {
    const struct {
        IconMaker make;
        const char* key;
        const char16_t* child_id;
        std::vector<std::pair<const char*, int>> values;
    } cases[] = {
        {maker<ProfileIcon>(),
         "profile",
         u"indicator_profile",
         {{"vibrate", 1}, {"silent", 2}, {"ring", 0}}},
        {maker<WifiIcon>(), "wifi", u"indicator_wifi", {{"on", 1}, {"off", 0}}},
        {maker<ActiveSyncIcon>(), "cradled", u"indicator_action", {{"1", 1}, {"0", 0}}},
        {maker<BluetoothStatusIcon>(),
         "bluetooth",
         u"indicator_bluetooth",
         {{"on", 1}, {"off", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto icon = c.make(properties_, item(u"x"));
        EXPECT_FALSE(shown(*icon, u"image"));
        for (const auto& [value, want] : c.values) {
            set(c.key, value);
            refresh();
            EXPECT_EQ(state(*icon, c.child_id), want) << value;
        }
    }
}

// Each case writes the total to the device config file and the load to the fixture's memory key,
// then expects the whole percent the icon computes from them.
TEST_F(StatusIconTest, MemoryShowsTheWholePercentUsed) {
    const struct {
        const char* total;
        const char* load;
        const char16_t* text;
    } cases[] = {
        {"125", "46", u"46%"},  // 58 of 125 used: 0.464, whole part 46
        {"1000", "100", u"100%"},
        {"1000", "0", u"0%"},
    };
    MemoryIcon icon(properties_, item(u"memory"));
    for (const auto& c : cases) {
        // Unlike the test below, this one does not call reload_config after rewriting the file.
        device_.write_file("../device.conf", std::string("memory_total = ") + c.total + "\n");
        set("memory", c.load);
        refresh();
        EXPECT_EQ(text(icon, u"phys"), c.text) << c.total << " " << c.load;
    }
}

// The device's stated load is the load the icon shows, whatever the total:
// the default 128 MiB once showed 40 % as 39 %.
TEST_F(StatusIconTest, MemoryShowsTheDevicesStatedLoadForEveryTotal) {
    MemoryIcon icon(properties_, item(u"memory"));
    // The totals range from tiny to large and odd values; for every total, each load from 0 to 100
    // must be shown unchanged, so a load of 40 always shows "40%".
    for (const char* total : {"134217728", "125", "999", "1000003", "33554431", "12345"}) {
        device_.write_file("../device.conf", std::string("memory_total = ") + total + "\n");
        // Reloading makes the device take up the new total before the loads are set.
        platform::Device::current().reload_config();
        for (uint32_t load = 0; load <= 100; ++load) {
            // If setting the load failed, the icon would read a stale load and the check below
            // would prove nothing.
            ASSERT_TRUE(platform::set_memory_load(load));
            icon.refresh();
            EXPECT_EQ(text(icon, u"phys"), format_int(static_cast<int>(load)).wide() + u"%")
                << total << " " << load;
        }
    }
}

// With a signal of 75 but no operator name, the icon shows the NoService property text and an
// empty strength bar. Once a name is set, a refresh shows the name and the signal as a fraction,
// 75 giving 0.75.
TEST_F(StatusIconTest, OperatorWithoutServiceShowsTheTextAndAnEmptyBar) {
    properties_.entries[u"NoService"] = u"No network";
    set("signal", "75");
    OperatorIcon icon(properties_, item(u"operator"));
    EXPECT_FALSE(shown(icon, u"image"));
    EXPECT_EQ(text(icon, u"name"), u"No network");
    EXPECT_DOUBLE_EQ(child<Progress>(icon, u"strength_progress").value, 0.0);

    set("operator", "Ostrel Net");
    refresh();
    EXPECT_EQ(text(icon, u"name"), u"Ostrel Net");
    EXPECT_DOUBLE_EQ(child<Progress>(icon, u"strength_progress").value, 0.75);
}

// While alarms are "on", the badge takes its text from the ALARM_CLOCKS_ON property; it empties
// only after alarms go "off" and a refresh. The time text is checked only for being non-empty,
// since it depends on the clock.
TEST_F(StatusIconTest, ClockShowsTheTimeAndTheAlarmBadge) {
    properties_.entries[u"ALARM_CLOCKS_ON"] = u"Alarm";
    set("alarms", "on");
    ClockIcon icon(properties_, item(u"clock"));
    EXPECT_FALSE(text(icon, u"time").empty());
    EXPECT_EQ(badge(icon), u"Alarm");
    set("alarms", "off");
    refresh();
    EXPECT_EQ(badge(icon), u"");
}

TEST_F(StatusIconTest, CalendarShowsTodayAndItsTitle) {
    const SystemTime today = DateTime::now().to_system_time();
    // The key is DAY_OF_WEEK_ followed by one digit, made by adding the weekday number to the
    // character '0'; a weekday of 3 gives DAY_OF_WEEK_3.
    const std::u16string key = u"DAY_OF_WEEK_" + std::u16string(1, u'0' + weekday(today));
    properties_.entries[key] = u"Today's weekday";
    CalendarIcon icon(properties_, item(u"calendar", u"\\Windows\\Start Menu\\Calendar.lnk"));
    EXPECT_EQ(text(icon, u"text"), u"Calendar");
    EXPECT_EQ(text(icon, u"dayofweek"), u"Today's weekday");
    EXPECT_EQ(text(icon, u"day"), DateTime::now().format_day());
    EXPECT_EQ(badge(icon), u"");
    // parameter() gives back the shortcut path the item was built with.
    EXPECT_EQ(icon.parameter(), u"\\Windows\\Start Menu\\Calendar.lnk");
}

// The Wi-Fi icon is named after the applet its item names, whose key its
// record keeps; an applet the device does not have leaves it nameless.
TEST_F(StatusIconTest, WifiIsNamedAfterItsApplet) {
    // init_device supplies the applet libraries and restart_store builds a store on that device,
    // so the icon can look up its applet. cplmain.cpl,17 is present and gives the label; index 99
    // is absent and leaves the label empty, while parameter() still returns the key.
    init_device();
    restart_store();
    const struct {
        const char16_t* applet;
        const char16_t* label;
    } cases[] = {{u"cplmain.cpl,17", u"Wi-Fi"}, {u"cplmain.cpl,99", u""}};
    for (const auto& c : cases) {
        ShellItem wifi = item(u"wifi");
        wifi.key = c.applet;
        WifiIcon icon(properties_, wifi);
        EXPECT_EQ(text(icon, u"text"), c.label);
        EXPECT_EQ(icon.parameter(), c.applet);
    }
}

// day_view_parameters appends the year, two-digit month and two-digit day, with no separators,
// after the fixed "calendar -va -d" prefix; month 3 and day 5 give "0305".
TEST(CalendarIconText, TheDayViewParametersRunTheDateTogether) {
    const struct {
        uint16_t year, month, day;
        const char16_t* text;
    } cases[] = {
        {2026, 3, 5, u"calendar -va -d20260305"},
        {2026, 12, 31, u"calendar -va -d20261231"},
    };
    for (const auto& c : cases) {
        SystemTime date;
        date.year = c.year;
        date.month = c.month;
        date.day = c.day;
        EXPECT_EQ(CalendarIcon::day_view_parameters(DateTime::from_system_time(date)), c.text);
    }
}

// Reads map degrees to indicator states: 270 gives 0, 90 gives 2, and both 0 and 180 give 1. The
// three clicks then walk the states 2, 0 and 1 and record rotate commands for 270, 0 and 90, in
// that order.
TEST_F(StatusIconTest, ScreenStateFollowsTheOrientationAndClicksTurnIt) {
    const struct {
        const char* degrees;
        int state;
    } reads[] = {{"270", 0}, {"90", 2}, {"180", 1}, {"0", 1}};
    ScreenIcon icon(properties_, item(u"sscreenrotation"));
    for (const auto& r : reads) {
        set("orientation", r.degrees);
        refresh();
        EXPECT_EQ(state(icon, u"indicator_screen"), r.state) << r.degrees;
    }
    // Reading the journal here empties it, so the final check sees only the commands from the
    // clicks.
    journal();
    for (const int want : {2, 0, 1}) {
        click(icon);
        EXPECT_EQ(state(icon, u"indicator_screen"), want);
    }
    EXPECT_EQ(journal(), (std::vector<std::string>{"rotate 270", "rotate 0", "rotate 90"}));
}

// Building an icon adds exactly one listener to the store, and leaving the scope removes it, so
// the count returns to its starting value.
TEST_F(StatusIconTest, IconsLeaveTheStoreWithTheirPage) {
    const size_t before = store_->listener_count();
    {
        ProfileIcon icon(properties_, item(u"profile"));
        EXPECT_EQ(store_->listener_count(), before + 1);
    }
    EXPECT_EQ(store_->listener_count(), before);
}

// The PhoneIcon section is erased and the phys child is removed from the MemoryIcon section. After
// that, building each icon must throw: a missing section raises NodeNotFoundInSkin naming the
// section, and a missing child raises NodeNotFound naming the child.
TEST_F(StatusIconTest, AMissingSectionOrChildStopsTheIcon) {
    std::erase_if(skin_.sections, [](const auto& s) { return s.first == u"PhoneIcon"; });
    for (auto& [name, section] : skin_.sections) {
        if (name == u"MemoryIcon") {
            icon_test::remove_child(section, string_index(skin_, u"phys"));
        }
    }
    // The skin is reloaded after the edits, so the icons below are built from the edited sections.
    load_skin();
    try {
        PhoneIcon icon(properties_, item(u"phone"));
        ADD_FAILURE() << "built without its section";
    } catch (const kelmon::NodeNotFoundInSkin& error) {
        EXPECT_EQ(error.name, u"PhoneIcon");
    }
    try {
        MemoryIcon icon(properties_, item(u"memory"));
        ADD_FAILURE() << "built without its child";
    } catch (const kelmon::NodeNotFound& error) {
        EXPECT_EQ(error.name, u"phys");
    }
}

}  // namespace panemo
