/*
 * Tests the action icons the factory makes for home-screen commands: plus, task, device sleep,
 * help, bluetooth, contacts and messenger. A tap either sends a ShellEvent, which the fixture's
 * recorder keeps, or starts or opens something that shows only as a journal line, and each test
 * checks which of the two happened. Labels come from the translation entries in properties, and
 * the messenger badge reads a registry count that is read again only on a status refresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/registry/Registry.h"
#include "tests/shell/icons/links/LinkSkinTest.h"

namespace panemo {

namespace {

using icon_test::LinkSkinTest;

class ActionIconTest : public LinkSkinTest {};

}  // namespace

TEST_F(ActionIconTest, PlusAndTaskAskTheHomeScreenFromTheirCentre) {
    struct Case {
        const char16_t* kind;
        // A pointer to member picks the event flag each kind must set, so one loop checks both
        // kinds.
        bool ShellEvent::*flag;
    };
    for (const Case& c :
         {Case{u"plus", &ShellEvent::open_plus_menu}, Case{u"task", &ShellEvent::open_tasks}}) {
        SCOPED_TRACE(icon_test::narrow(c.kind));
        // The recorder is shared across the loop, so it is emptied before each kind.
        recorder_->events.clear();
        auto icon = make(item(c.kind));
        // Worked centre: tap lays the icon out in a 64 x 64 cell, so x is 100 (the whole part of
        // 100.9) + 32 = 132 and y is 200 + 32 = 232.
        icon->grid_x = 100.9;
        icon->grid_y = 200;
        tap(*icon);
        ASSERT_EQ(recorder_->events.size(), 1u);
        const ShellEvent& event = recorder_->events[0];
        EXPECT_TRUE(event.*c.flag);
        EXPECT_FALSE(event.open_plus_menu && event.open_tasks);
        EXPECT_EQ(event.x, 132);
        EXPECT_EQ(event.y, 232);
    }
    // Neither kind starts or opens anything; each only asks the home screen.
    EXPECT_TRUE(journal().empty());
}

TEST_F(ActionIconTest, SuspendSuspendsAtOnceWithoutAsking) {
    auto icon = make(item(u"devicesleep"));
    // Without a translation entry the label is the bare name DeviceSleep.
    EXPECT_EQ(label(*icon), u"DeviceSleep");
    tap(*icon);
    EXPECT_EQ(journal(), std::vector<std::string>{"power suspend"});
    EXPECT_TRUE(recorder_->events.empty());
}

TEST_F(ActionIconTest, LabelsAreTranslated) {
    // Each kind reads a different entry, for example plus takes "Menu" and task takes "Running";
    // all values differ, so a wrong key shows up as a wrong label.
    properties.entries = {{u"Menu", u"Add"}, {u"Running", u"Tasks"}, {u"Bluetooth", u"Radio"},
                          {u"MSN", u"Chat"}, {u"help", u"Help"},     {u"Contacts", u"People"}};
    struct Case {
        ShellItem item;
        const char16_t* label;
    };
    const Case cases[] = {
        {item(u"plus"), u"Add"},
        {item(u"task"), u"Tasks"},
        {item(u"bluetooth"), u"Radio"},
        {item(u"pmsnlauncher"), u"Chat"},
        {item(u"peghelp", u"\\Windows\\help.htm"), u"Help"},
        {item(u"contacts", u"\\Windows\\Start Menu\\Contacts.lnk"), u"People"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(icon_test::narrow(c.item.kind));
        EXPECT_EQ(label(*make(c.item)), c.label);
    }
}

TEST_F(ActionIconTest, HelpOpensTheTranslatedPageBesideTheProgram) {
    // Help_link names the page, which is opened from the help folder beside the program path set
    // in SetUp; the item's own path stays only as the parameter.
    properties.entries[u"Help_link"] = u"index_ru.html";
    device.write_file("Program Files/Ostrel/Panemo/help/index_ru.html", "<html/>");
    auto icon = make(item(u"peghelp", u"\\Windows\\help.htm"));
    EXPECT_EQ(icon->parameter(), u"\\Windows\\help.htm");
    tap(*icon);
    EXPECT_EQ(journal(), std::vector<std::string>{
                             "open \\Program Files\\Ostrel\\Panemo\\help\\index_ru.html"});
}

TEST_F(ActionIconTest, BluetoothOpensNothingWithoutAKnownApplet) {
    // ctlpnl.exe is installed, so the empty journal comes from the missing known applet and not
    // from a missing program.
    install_entry("Windows/ctlpnl.exe");
    auto icon = make(item(u"bluetooth", u"\\Windows\\bt.lnk"));
    EXPECT_EQ(icon->parameter(), u"\\Windows\\bt.lnk");
    tap(*icon);
    EXPECT_TRUE(journal().empty());
}

TEST_F(ActionIconTest, ContactsPreferLumadexWhenItIsInstalled) {
    install_entry("Windows/poutlook.exe");
    // The shortcut points at poutlook.exe, which the first tap starts because Lumadex is not
    // registered yet.
    device.write_file("Windows/Start Menu/Contacts.lnk", "21#\\Windows\\poutlook.exe");
    auto icon = make(item(u"contacts", u"\\Windows\\Start Menu\\Contacts.lnk"));
    tap(*icon);
    // Registering InstallDir and installing Lumadex.exe between taps makes the same icon switch
    // targets without being rebuilt, so the target is chosen on each tap.
    ASSERT_TRUE(registry_write_string(u"HKEY_LOCAL_MACHINE\\Software\\Apps\\Ostrel Lumadex",
                                      u"InstallDir", u"\\Program Files\\Ostrel\\Lumadex"));
    install_entry("Program Files/Ostrel/Lumadex/Lumadex.exe");
    tap(*icon);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"start \\Windows\\poutlook.exe",
                                        "start \\Program Files\\Ostrel\\Lumadex\\Lumadex.exe"}));
    // Both starts succeeded, so the broken picture stays hidden.
    EXPECT_FALSE(shown(*icon, u"bad_image"));
}

TEST_F(ActionIconTest, AProgramThatCannotStartShowsTheBrokenPicture) {
    struct Case {
        ShellItem item;
    };
    const Case cases[] = {
        {item(u"pmsnlauncher", u"\\Windows\\gone.exe")},
        {item(u"contacts", u"\\Windows\\gone.lnk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(icon_test::narrow(c.item.kind));
        auto icon = make(c.item);
        // The broken picture appears only after a failed start, not when the icon is made.
        ASSERT_FALSE(shown(*icon, u"bad_image"));
        tap(*icon);
        EXPECT_TRUE(shown(*icon, u"bad_image"));
        EXPECT_FALSE(shown(*icon, u"image"));
    }
}

TEST_F(ActionIconTest, MessengerBadgeFollowsTheUnreadCountOnEveryStatusRefresh) {
    const char16_t* key = u"HKEY_LOCAL_MACHINE\\Services\\Windows Live\\Plugins\\Messaging\\IMCall";
    ASSERT_TRUE(registry_write_dword(key, u"UnreadCount", 2));
    auto icon = make(item(u"pmsnlauncher"));
    // The messenger item has no path, so its parameter stays empty.
    EXPECT_EQ(icon->parameter(), u"");
    EXPECT_EQ(badge(*icon), u"2");
    ASSERT_TRUE(registry_write_dword(key, u"UnreadCount", 0));
    ShellEvent other;
    other.refresh_programs = true;
    // A program refresh leaves the badge at 2 even though the registry now holds 0.
    store_->notify(other);
    EXPECT_EQ(badge(*icon), u"2");
    ShellEvent tick;
    tick.refresh_status = true;
    // Only a status refresh reads the count again; zero then hides the badge, which badge()
    // reports as "".
    store_->notify(tick);
    EXPECT_EQ(badge(*icon), u"");
}

}  // namespace panemo
