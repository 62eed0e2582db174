// The contact card, from Panemo's built skins, on the upright and on the
// turned screen: the card fits the screen, and the finger reaches every row
// of a long card above its Back button.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/platform/window_messages/MessageNumbers.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/vlist/VList.h"
#include "shell/contacts/FormContact.h"
#include "tests/shell/home/HomeScreenFixture.h"
#include "tests/support/ListStrokes.h"

namespace panemo {

namespace {

ContactField typed_field(int32_t type, const char16_t* value) {
    const auto typed = static_cast<ContactFieldType>(type);
    return ContactField{contact_field_kind(typed), typed, value};
}

// Five numbers, three e-mail addresses and a web page.
ContactInfo full_card() {
    ContactInfo contact;
    contact.oid = 7;
    contact.first_name = u"Anna";
    contact.last_name = u"Berg";
    contact.company = u"Taxi";
    contact.fields = {typed_field(0, u"+15550100"),
                      typed_field(1, u"+15550101"),
                      typed_field(2, u"+15550102"),
                      typed_field(3, u"+15550103"),
                      typed_field(4, u"+15550104"),
                      typed_field(9, u"anna@one.example"),
                      typed_field(10, u"anna@two.example"),
                      typed_field(11, u"anna@three.example"),
                      typed_field(12, u"http://anna.example/")};
    return contact;
}

ContactInfo short_card() {
    ContactInfo contact = full_card();
    contact.fields = {typed_field(0, u"+15550100"), typed_field(9, u"anna@one.example")};
    return contact;
}

class ContactCardReachTest : public HomeScreenTest {
protected:
    FormContact& card() { return form->contact_card(); }
    VList& list() { return *card().list(); }

    // The device turned a quarter (or back) before the home screen opens.
    void turn(int quarter) {
        std::string profile = device_.read_file("../device.conf");
        const size_t at = profile.find("\norientation");
        ASSERT_NE(at, std::string::npos) << profile;
        const size_t end = profile.find('\n', at + 1);
        profile.replace(at + 1, end - at - 1, "orientation = " + std::to_string(quarter));
        device_.write_file("../device.conf", profile);
        post(platform::WM_SETTINGCHANGE, platform::SETTINGCHANGE_RESET);
        app().set_fullscreen(get_screen_info().orientation);
    }

    // The first line of the journal, without its time stamps.
    std::string first_start() const {
        std::ifstream in(device_.root() / "journal.log");
        std::string line;
        std::getline(in, line);
        return line.empty() ? line : line.substr(line.find(' ', line.find(' ') + 1) + 1);
    }

    int time_ms_{0};
};

}  // namespace

// Dragged to its end, the card's last row lies wholly in the list's box,
// above Back, and its action button starts its service; the card and its
// Back button lie on the screen.
TEST_F(ContactCardReachTest, TheLastRowIsReachedAboveBackInBothOrientations) {
    const struct {
        const char* name;
        int quarter;
        ContactInfo contact;
        const char* started;  // by the last row's action
    } cases[] = {
        {"a full card upright", 0, full_card(),
         "start \\Windows\\iexplore.exe http://anna.example/"},
        {"a full card turned", 1, full_card(),
         "start \\Windows\\iexplore.exe http://anna.example/"},
        {"a short card upright", 0, short_card(),
         "start \\Windows\\tmail.exe mailto:anna@one.example"},
        {"a short card turned", 1, short_card(),
         "start \\Windows\\tmail.exe mailto:anna@one.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        turn(c.quarter);
        open();
        std::filesystem::remove(device_.root() / "journal.log");
        card().show(c.contact, {200, 40});
        run_for(800);
        ASSERT_EQ(app().top_form(), &card());
        const ScreenInfo screen = get_screen_info();
        const Button& back = *card().back_button();
        EXPECT_GE(card().find_child(u"panel")->y, 0);
        EXPECT_LE(back.y + back.height, screen.height) << "Back lies on the screen";
        EXPECT_LE(list().y + list().height, back.y) << "the list ends above Back";

        list_strokes::drag_to_end(app(), list(), time_ms_, [this](int ms) { run_for(ms); });
        const int last = list().count() - 1;
        const auto [top, bottom] = list_strokes::row_band(list(), last);
        ASSERT_LT(top, bottom) << "the last row is made";
        EXPECT_GE(top, list().y) << "the last row lies in the list's box";
        EXPECT_LE(bottom, list().y + list().height) << "the last row lies in the list's box";

        const Node& action = *list().item_at(last)->find_child(u"action");
        const Point middle{list().x + action.x + action.width / 2,
                           top + action.y + action.height / 2};
        tap(middle);
        run_for(300);
        EXPECT_EQ(first_start(), c.started);
        EXPECT_FALSE(card().shown()) << "the action closed the card";
        close();
    }
}

}  // namespace panemo
