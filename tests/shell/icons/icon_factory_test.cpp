/*
 * Tests the icon factory. Tests built on LinkSkinTest make icons from ShellItems with make and
 * create_icon and check each icon's concrete class by typeid, its kind and parameter, and whether
 * its delete button shows in edit mode. Two further tests check that kinds match exactly and
 * case-sensitively, and that a missing skin section throws. StatusKindsTest uses the status icons'
 * own skin to check that each status kind makes its class whether asked for by name, as a link or
 * as a setting.
 */
#include "shell/icons/IconFactory.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

#include "framework/skin/tree/KelmonExceptions.h"
#include "shell/icons/links/BluetoothIcon.h"
#include "shell/icons/links/ContactIcon.h"
#include "shell/icons/links/ContactsIcon.h"
#include "shell/icons/links/DeviceSleepIcon.h"
#include "shell/icons/links/FileIcon.h"
#include "shell/icons/links/HelpIcon.h"
#include "shell/icons/links/LinkIcon.h"
#include "shell/icons/links/MSNIcon.h"
#include "shell/icons/links/PlusIcon.h"
#include "shell/icons/links/SettingLinkIcon.h"
#include "shell/icons/links/TaskIcon.h"
#include "shell/icons/links/UrlIcon.h"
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
#include "shell/status/WeatherIcon.h"
#include "shell/status/WifiIcon.h"
#include "tests/shell/icons/links/LinkSkinTest.h"
#include "tests/shell/status/StatusIconFixture.h"

namespace panemo {

namespace {

using icon_test::narrow;

// Adds nothing of its own: make, item, the skin and properties come from LinkSkinTest.
class IconFactoryTest : public icon_test::LinkSkinTest {};

// The status kinds from the skin of the status icons' own tests.
class StatusKindsTest : public StatusIconTest {};

}  // namespace

TEST_F(IconFactoryTest, KindsCompareExactly) {
    // Matching is exact and case-sensitive. "cplmain.cpl,17" is a kind in the next test, yet
    // "CPLMAIN.CPL,17", "cplmain.cpl,1", "Calc" and "calc " make nothing.
    for (const char16_t* kind : {u"Calc", u"CALC", u"calc ", u"", u"Link", u"cplmain.cpl,1",
                                 u"CPLMAIN.CPL,17", u"unknown"}) {
        SCOPED_TRACE(narrow(kind));
        EXPECT_EQ(make(item(kind, u"\\Windows\\calc.exe")), nullptr);
    }
}

TEST_F(IconFactoryTest, EachKindMakesItsClassWithItsRecordAndDeletability) {
    ShellItem contact = item(u"contact");
    // A contact's parameter is its oid as text, 42 giving "42".
    contact.contact.oid = 42;
    struct Case {
        ShellItem item;
        std::type_index type;
        const char16_t* parameter;
        bool deletable;
    };
    // A setting's parameter is the item's third field, not its path. devicesleep has an empty
    // parameter even with the path \x.
    const Case cases[] = {
        {item(u"plus", u"\\x"), typeid(PlusIcon), u"", false},
        {item(u"task", u"\\x"), typeid(TaskIcon), u"", false},
        {item(u"devicesleep", u"\\x"), typeid(DeviceSleepIcon), u"", true},
        {item(u"bluetooth", u"\\bt"), typeid(BluetoothIcon), u"\\bt", true},
        {item(u"peghelp", u"\\h.htm"), typeid(HelpIcon), u"\\h.htm", true},
        {item(u"link", u"\\a.lnk", u"k"), typeid(LinkIcon), u"\\a.lnk", true},
        {item(u"calc", u"\\c.lnk"), typeid(LinkIcon), u"\\c.lnk", true},
        {item(u"sddialer", u"\\d.lnk"), typeid(LinkIcon), u"\\d.lnk", true},
        {item(u"setting", u"\\p", u"a.cpl,1"), typeid(SettingLinkIcon), u"a.cpl,1", true},
        {item(u"cplmain.cpl,17", u"", u"cplmain.cpl,17"), typeid(SettingLinkIcon),
         u"cplmain.cpl,17", true},
        {item(u"profilemanager.cpl,0", u"", u"profilemanager.cpl,0"), typeid(SettingLinkIcon),
         u"profilemanager.cpl,0", true},
        {contact, typeid(ContactIcon), u"42", true},
        {item(u"pmsnlauncher", u"\\m.exe"), typeid(MSNIcon), u"\\m.exe", true},
        {item(u"url", u"N|||||http://a/"), typeid(UrlIcon), u"N|||||http://a/", true},
        {item(u"file", u"\\f.txt"), typeid(FileIcon), u"\\f.txt", true},
        {item(u"contacts", u"\\c.lnk"), typeid(ContactsIcon), u"\\c.lnk", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.item.kind));
        const std::unique_ptr<Icon> icon = make(c.item);
        ASSERT_NE(icon, nullptr);
        const Icon& made = *icon;
        EXPECT_EQ(std::type_index(typeid(made)), c.type);
        EXPECT_EQ(icon->kind(), c.item.kind);
        EXPECT_EQ(icon->parameter(), c.parameter);
        icon->set_edit_mode(true);
        // Only plus and task keep the delete button hidden in edit mode.
        EXPECT_EQ(icon->find_child(u"delete")->visible, c.deletable);
    }
}

// The plus menu asks for a link or a setting; the page file records the
// item's own kind and reads that kind's icon back, so that is the icon made.
TEST_F(IconFactoryTest, ALinkOrASettingIsTheIconOfItsItemsKind) {
    struct Case {
        const char16_t* asked;
        ShellItem item;
        std::type_index type;
        const char16_t* kind;
    };
    // Asked for a link, even the kinds "" and "Calc", which make alone rejects, give a LinkIcon
    // that keeps the kind as given.
    const Case cases[] = {
        {u"link", item(u"link", u"\\a.lnk"), typeid(LinkIcon), u"link"},
        {u"link", item(u"calc", u"\\c.lnk"), typeid(LinkIcon), u"calc"},
        {u"link", item(u"contacts", u"\\c.lnk"), typeid(ContactsIcon), u"contacts"},
        {u"link", item(u"pmsnlauncher", u"\\m.lnk"), typeid(MSNIcon), u"pmsnlauncher"},
        {u"link", item(u"peghelp", u"\\h.lnk"), typeid(HelpIcon), u"peghelp"},
        {u"link", item(u"", u"\\a.lnk"), typeid(LinkIcon), u""},
        {u"link", item(u"Calc", u"\\c.lnk"), typeid(LinkIcon), u"Calc"},
        {u"setting", item(u"setting", u"", u"a.cpl,1"), typeid(SettingLinkIcon), u"setting"},
        {u"setting", item(u"devicesleep", u"", u"AppletDeviceSleep"), typeid(DeviceSleepIcon),
         u"devicesleep"},
        {u"setting", item(u"bluetooth", u"", u"cplmain.cpl,23"), typeid(BluetoothIcon),
         u"bluetooth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.asked) + " of " + narrow(c.item.kind));
        const std::unique_ptr<Icon> icon = create_icon(c.asked, properties, c.item);
        ASSERT_NE(icon, nullptr);
        const Icon& made = *icon;
        EXPECT_EQ(std::type_index(typeid(made)), c.type);
        EXPECT_EQ(icon->kind(), c.kind);
    }
}

TEST_F(IconFactoryTest, AKindWhoseSectionIsMissingThrows) {
    skin.sections.clear();
    // Only this section is left. plus, whose section is gone, throws NodeNotFoundInSkin; link,
    // whose section lacks a node, throws NodeNotFound.
    add_icon_section(u"LinkIcon");  // without its "iconnode"
    load();
    EXPECT_THROW(make(item(u"plus")), kelmon::NodeNotFoundInSkin);
    EXPECT_THROW(make(item(u"link", u"\\a.lnk")), kelmon::NodeNotFound);
}

TEST_F(StatusKindsTest, EachStatusKindMakesItsClass) {
    struct Case {
        const char16_t* kind;
        std::type_index type;
    };
    const Case cases[] = {
        {u"battery", typeid(BatteryIcon)},
        {u"phone", typeid(PhoneIcon)},
        {u"sms", typeid(SmsIcon)},
        {u"email", typeid(EmailIcon)},
        {u"calendar", typeid(CalendarIcon)},
        {u"memory", typeid(MemoryIcon)},
        {u"activesync", typeid(ActiveSyncIcon)},
        {u"profile", typeid(ProfileIcon)},
        {u"clock", typeid(ClockIcon)},
        {u"operator", typeid(OperatorIcon)},
        {u"tasks", typeid(TasksIcon)},
        {u"weather", typeid(WeatherIcon)},
        {u"sscreenrotation", typeid(ScreenIcon)},
        {u"bluetoothstatus", typeid(BluetoothStatusIcon)},
        {u"wifi", typeid(WifiIcon)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.kind));
        // Asked for by its own kind, each status kind makes its class and keeps that kind.
        const std::unique_ptr<Icon> icon = create_icon(c.kind, properties_, item(c.kind));
        ASSERT_NE(icon, nullptr);
        const Icon& made = *icon;
        EXPECT_EQ(std::type_index(typeid(made)), c.type);
        EXPECT_EQ(icon->kind(), c.kind);
        // Asked for as a link or a setting, as the plus menu's lists ask.
        for (const char16_t* asked : {u"link", u"setting"}) {
            const std::unique_ptr<Icon> listed = create_icon(asked, properties_, item(c.kind));
            ASSERT_NE(listed, nullptr);
            const Icon& made_listed = *listed;
            EXPECT_EQ(std::type_index(typeid(made_listed)), c.type) << narrow(asked);
        }
        std::u16string capital(c.kind);
        // Capitalises the first letter, so "battery" becomes "Battery". This works because every
        // kind listed starts with a lowercase ASCII letter; the capitalised form must make
        // nothing.
        capital[0] = static_cast<char16_t>(capital[0] - u'a' + u'A');
        EXPECT_EQ(create_icon(capital, properties_, item(capital)), nullptr);
    }
}

}  // namespace panemo
