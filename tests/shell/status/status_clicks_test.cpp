/*
 * Clicks each status icon built over the StatusIconTest skin. It checks what the click starts,
 * read from the device journal, or what it asks of the home screen, kept by EventLog. Each program
 * runs /bin/true, so a start shows only as its journal line. Device state such as installed
 * programs, missed calls, registry applet keys and appointments is set before the icon is made.
 * The journal is read once just before each click, which empties it, so only the click's own lines
 * are compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/time/DateTime.h"
#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/text/Unicode.h"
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
#include "shell/status/SmsIcon.h"
#include "shell/status/TasksIcon.h"
#include "shell/status/WifiIcon.h"
#include "tests/shell/status/StatusIconFixture.h"
#include "tests/support/PimItems.h"

namespace panemo {

namespace {

// Keeps what the icons ask the home screen for.
class EventLog : public DocumentListener<ShellEvent> {
public:
    // Keeps only the two requests icons make of the home screen; the calendar request carries its
    // click point.
    void on_document_refresh(const ShellEvent& event) override {
        if (event.open_profile_menu) {
            seen.push_back("profile menu");
        }
        if (event.open_calendar) {
            seen.push_back("calendar at " + std::to_string(event.x) + "," +
                           std::to_string(event.y));
        }
    }
    std::vector<std::string> seen;
};

// An appointment of the phone from minutes before now to minutes after.
uint32_t add_appointment(const WString& subject, int64_t from, int64_t to) {
    // from and to are minutes from now, turned into ticks. All-day is off, so the window is exact:
    // -30 and 30 make an appointment running now.
    const int64_t now = DateTime::now().ticks();
    return add_event(
        {pim_text(platform::kEventSubject, subject),
         pim_number(platform::kEventStartTime, now + from * DateTime::ticks_per_minute),
         pim_number(platform::kEventEndTime, now + to * DateTime::ticks_per_minute),
         pim_number(platform::kEventAllDay, 0)});
}

}  // namespace

// The phone cases depend on order. Lumadex is installed in the first case, and it is what the
// second case starts with 'recents' once missed calls are set. Without Pellow installed, sms opens
// tmail with the SMS service.
TEST_F(StatusIconTest, ClicksStartThePhonesPrograms) {
    const std::string lumadex = "Program Files/Ostrel/Lumadex";
    const std::string pellow = "Program Files/Ostrel/Pellow";
    device_.write_file("Windows/Start Menu/Tasks.lnk", "19#\\Windows\\poutlook.exe");
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::function<std::unique_ptr<Icon>()> make;
        std::string started;
    } cases[] = {
        {"phone without missed calls", [&] { install(u"Ostrel Lumadex", lumadex, "Lumadex.exe"); },
         [&] { return std::make_unique<PhoneIcon>(properties_, item(u"phone")); },
         "start \\Windows\\cprog.exe"},
        {"phone with missed calls", [&] { set("missed-calls", "2"); },
         [&] { return std::make_unique<PhoneIcon>(properties_, item(u"phone")); },
         "start \\Program Files\\Ostrel\\Lumadex\\Lumadex.exe recents"},
        {"email", [] {}, [&] { return std::make_unique<EmailIcon>(properties_, item(u"email")); },
         "start \\Windows\\tmail.exe"},
        {"sms without Pellow", [] {},
         [&] { return std::make_unique<SmsIcon>(properties_, item(u"sms")); },
         "start \\Windows\\tmail.exe -service \"SMS\""},
        {"sms with Pellow", [&] { install(u"Ostrel Pellow", pellow, "Pellow.exe"); },
         [&] { return std::make_unique<SmsIcon>(properties_, item(u"sms")); },
         "start \\Program Files\\Ostrel\\Pellow\\Pellow.exe"},
        {"tasks", [] {},
         [&] {
             return std::make_unique<TasksIcon>(
                 properties_, item(u"tasks", u"\\Windows\\Start Menu\\Tasks.lnk"));
         },
         "start \\Windows\\poutlook.exe \\windows\\poutlook.exe"},
        {"activesync", [] {},
         [&] {
             return std::make_unique<ActiveSyncIcon>(
                 properties_, item(u"activesync", u"\\Windows\\Start Menu\\Tasks.lnk"));
         },
         "start \\Windows\\poutlook.exe \\windows\\repllog.exe"},
        {"calendar without coming appointments", [] {},
         [&] { return std::make_unique<CalendarIcon>(properties_, item(u"calendar")); },
         "start \\Windows\\poutlook.exe " +
             platform::utf16_to_utf8(CalendarIcon::day_view_parameters(DateTime::now()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        auto icon = c.make();
        journal();
        click(*icon);
        EXPECT_EQ(journal(), std::vector<std::string>{c.started});
        // A start that worked leaves the broken picture hidden.
        EXPECT_FALSE(shown(*icon, u"bad_image"));
    }
}

// A shortcut file that does not exist starts nothing. Each icon shows bad_image in place of its
// usual picture: tasks hides 'image', and activesync hides its state node.
TEST_F(StatusIconTest, AShortcutThatDoesNotStartShowsTheBrokenPicture) {
    const ShellItem gone = item(u"x", u"\\Windows\\Start Menu\\Gone.lnk");
    TasksIcon tasks(properties_, gone);
    ActiveSyncIcon sync(properties_, gone);
    click(tasks);
    click(sync);
    EXPECT_TRUE(journal().empty());
    for (const Icon* icon : {static_cast<const Icon*>(&tasks), static_cast<const Icon*>(&sync)}) {
        EXPECT_TRUE(shown(*icon, u"bad_image"));
    }
    EXPECT_FALSE(shown(tasks, u"image"));
    EXPECT_FALSE(shown(sync, u"indicator_action"));
}

// Without init_device the device has no applets, so a battery click starts nothing.
TEST_F(StatusIconTest, AppletIconsOpenNothingWithoutAnApplet) {
    BatteryIcon icon(properties_, item(u"battery"));
    click(icon);
    EXPECT_TRUE(journal().empty());
}

// The applet each icon opens is the one the registry keeps for its kind or,
// when the registry keeps none, the one the device's applets stand for.
TEST_F(StatusIconTest, AppletIconsOpenTheAppletTheStoreNamesForTheirKind) {
    const struct {
        const char16_t* kind;
        std::function<std::unique_ptr<Icon>()> make;
        std::string derived;
    } icons[] = {
        {u"battery", [&] { return std::make_unique<BatteryIcon>(properties_, item(u"battery")); },
         "mycpl.cpl,7"},
        {u"memory", [&] { return std::make_unique<MemoryIcon>(properties_, item(u"memory")); },
         "cplmain.cpl,4"},
        {u"clock", [&] { return std::make_unique<ClockIcon>(properties_, item(u"clock")); },
         "cplmain.cpl,16"},
        {u"operator",
         [&] { return std::make_unique<OperatorIcon>(properties_, item(u"operator")); },
         "cplmain.cpl,20"},
        {u"wifi", [&] { return std::make_unique<WifiIcon>(properties_, item(u"wifi")); },
         "cplmain.cpl,17"},
    };
    // Each icon, clicked, must start ctlpnl.exe with the applet that applet_of gives for its kind.
    const auto expect_opened = [&](const std::string& from, auto applet_of) {
        for (const auto& icon : icons) {
            SCOPED_TRACE(from + " " + platform::utf16_to_utf8(icon.kind));
            auto made = icon.make();
            journal();
            click(*made);
            EXPECT_EQ(journal(),
                      std::vector<std::string>{"start \\Windows\\ctlpnl.exe " + applet_of(icon)});
        }
    };
    // init_device installs the model's applet libraries. The store is rebuilt so it derives each
    // kind's applet from them.
    init_device();
    restart_store();
    expect_opened("derived", [](const auto& icon) { return icon.derived; });
    for (const auto& icon : icons) {
        // Registry values under kProgramKey, named by kind, win once the store restarts: battery
        // then opens own.cpl,battery.
        ASSERT_TRUE(registry_write_string(ItemStore::kProgramKey, icon.kind,
                                          u"own.cpl," + std::u16string(icon.kind)));
    }
    restart_store();
    expect_opened("kept",
                  [](const auto& icon) { return "own.cpl," + platform::utf16_to_utf8(icon.kind); });
}

// Only a click on the icon's own btnIcon posts open_profile_menu. The click from an unrelated
// Button adds nothing, and no program starts.
TEST_F(StatusIconTest, ProfileClickAsksTheHomeScreenForItsMenu) {
    EventLog log;
    ProfileIcon profile(properties_, item(u"profile"));
    click(profile);
    // A click on another button of the icon is not its own.
    Button other;
    profile.on_click(&other, ClickEvent{});
    EXPECT_EQ(log.seen, std::vector<std::string>{"profile menu"});
    EXPECT_TRUE(journal().empty());
}

// With the radio off the state is 0 and 'image' is hidden. Each click switches the radio and flips
// the state between 0 and 1.
TEST_F(StatusIconTest, BluetoothClickSwitchesTheRadioOver) {
    set("bluetooth", "off");
    BluetoothStatusIcon icon(properties_, item(u"bluetoothstatus"));
    EXPECT_EQ(state(icon, u"indicator_bluetooth"), 0);
    EXPECT_FALSE(shown(icon, u"image"));
    click(icon);
    EXPECT_EQ(state(icon, u"indicator_bluetooth"), 1);
    click(icon);
    EXPECT_EQ(state(icon, u"indicator_bluetooth"), 0);
}

// Only the running and the later appointment count, not the one that ended a minute ago, so the
// badge reads 2. The click point is the centre: grid 100.7, 40.2 with place(64, 48) gives 132,64,
// that is 100 + 32 and 40 + 24 with the fractions dropped.
TEST_F(StatusIconTest, CalendarCountsTheComingAppointmentsAndOpensTheirScreenFromItsCentre) {
    add_appointment(u"gone", -61, -1);
    add_appointment(u"running", -30, 30);
    add_appointment(u"later", 60, 90);
    restart_store();
    EventLog log;
    CalendarIcon icon(properties_, item(u"calendar"));
    EXPECT_EQ(badge(icon), u"2");
    icon.place(64, 48);
    icon.grid_x = 100.7;
    icon.grid_y = 40.2;
    journal();
    click(icon);
    EXPECT_EQ(log.seen, std::vector<std::string>{"calendar at 132,64"});
    EXPECT_TRUE(journal().empty());
}

}  // namespace panemo
