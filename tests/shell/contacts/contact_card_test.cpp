/*
 * Tests the contact card form on top of the home screen fixture. Each test opens the home screen,
 * hands a ContactInfo to the card, then reads the card's VList back: row 0 must be the ContactHead
 * and the rows after it are field rows, turned into Row values by field_rows. Taps are built from
 * node boxes in screen terms. What an action started is read from the device's journal.log. Later
 * checks depend on earlier calls: open() comes before show(), and a case that reads the journal
 * removes it before acting, so the first line belongs to that case.
 */
#include "shell/contacts/FormContact.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "shell/app/ZoomAnimation.h"
#include "shell/contacts/ContactFieldElement.h"
#include "shell/contacts/ContactHead.h"
#include "tests/framework/foundation/drawing/PhotoFiles.h"
#include "tests/shell/home/HomeScreenFixture.h"
#include "tests/support/PimItems.h"
#include "tests/support/ReboundRows.h"
#include "tests/support/TestSurfaces.h"

namespace panemo {

namespace {

// The int is cast straight to ContactFieldType, so any number passes, including -1, which the
// negative-type case uses; the kind is derived from that type.
ContactField field(int32_t type, const char16_t* value) {
    const auto typed = static_cast<ContactFieldType>(type);
    return ContactField{contact_field_kind(typed), typed, value};
}

// Only the fields change from test to test. The oid of 7, the names Anna Berg and the company Taxi
// stay fixed, so the head row checks can rely on them.
ContactInfo contact_with(std::vector<ContactField> fields) {
    ContactInfo contact;
    contact.oid = 7;
    contact.first_name = u"Anna";
    contact.last_name = u"Berg";
    contact.company = u"Taxi";
    contact.fields = std::move(fields);
    return contact;
}

// Numeric field types. The expected rows show field rows sorted by these numbers, for example
// Mobile before Work before E-mail.
constexpr int kMobile = 0;
constexpr int kBusiness = 1;
constexpr int kEmail = 9;
constexpr int kWeb = 12;
constexpr int kNickName = 15;
constexpr int kJobTitle = 17;

// A field row as the card shows it.
struct Row {
    // big is the value node's text and small is the type label.
    std::u16string big;
    std::u16string small;
    // icons is the frame index that the row's icon MultiNodes show. sms is whether the row's SMS
    // button is visible.
    int icons;
    bool sms;
    // The defaulted equality lets EXPECT_EQ compare whole vectors of rows.
    friend bool operator==(const Row&, const Row&) = default;
};

// gtest finds this through argument-dependent lookup, so a failing comparison prints rows as UTF-8
// text.
void PrintTo(const Row& row, std::ostream* out) {
    *out << platform::utf16_to_utf8(row.big) << " / " << platform::utf16_to_utf8(row.small)
         << " icons " << row.icons << (row.sms ? " sms" : "");
}

class ContactCardTest : public HomeScreenTest {
protected:
    FormContact& card() { return form->contact_card(); }
    VList& list() { return *card().list(); }

    // Runs 500 ms so the showing finishes before the assert that the card is the top form. Callers
    // use ASSERT, so a failure ends only this helper, not the test.
    void show(const ContactInfo& contact) {
        card().show(contact, {200, 40});
        run_for(500);
        ASSERT_EQ(app().top_form(), &card());
    }
    // Closed means both that the card is no longer shown and that the home form is on top again.
    bool closed() { return !card().shown() && app().top_form() == form.get(); }

    // The field rows below the head row.
    std::vector<Row> field_rows() {
        std::vector<Row> rows;
        // Field rows start at index 1 because the head row comes first.
        EXPECT_NE(dynamic_cast<ContactHead*>(list().item_at(0)), nullptr) << "head row first";
        for (int i = 1; i < list().count(); ++i) {
            const ListItem* row = list().item_at(i);
            EXPECT_NE(dynamic_cast<const ContactFieldElement*>(row), nullptr) << i;
            // Guards against item_at returning null; a failed cast that is not null is already
            // reported by the expectation above.
            if (!row) {
                continue;
            }
            // Casting to a reference throws if the node is not a MultiNode. The two icon nodes
            // must show the same frame, and that shared frame is recorded as icons.
            const auto& icons_n = dynamic_cast<const MultiNode&>(*row->find_child(u"iconsN"));
            const auto& icons_p = dynamic_cast<const MultiNode&>(*row->find_child(u"iconsP"));
            EXPECT_EQ(icons_n.current, icons_p.current) << i;
            rows.push_back({text_of(*row, u"big"), text_of(*row, u"small"), icons_n.current,
                            row->find_child(u"sms")->visible});
        }
        return rows;
    }
    static std::u16string text_of(const Node& row, const char16_t* id) {
        return dynamic_cast<const Text&>(*row.find_child(id)).text;
    }

    // A tap on the centre of a node of the row with that index.
    void tap_in_row(int index, const char16_t* id) {
        // Starts from the list's y plus its scroll position and adds each made row's shown height
        // until it reaches the wanted index. For example, with the list at y 100, no scroll, and
        // two rows 80 and 60 high before it, the row's top is 240. A row that is not made fails
        // the test.
        int top = static_cast<int>(list().y + list().scroll_position());
        for (const auto& row : list().rows()) {
            if (row.node->index == index) {
                const Node& node = *row.node->find_child(id);
                tap({list().x + node.x + node.width / 2, top + node.y + node.height / 2});
                return;
            }
            top += static_cast<int>(row.shown_height);
        }
        FAIL() << "no row " << index;
    }
    // A press and then a release at the same point, followed by 300 ms so that the tap's effect
    // can run.
    void tap(Point at) {
        app().on_pointer_button(PointerEvent{at.x, at.y, 0, 0, true, false});
        app().on_pointer_button(PointerEvent{at.x, at.y, 10, 0, false, false});
        run_for(300);
    }

    // What was started, each line without its time stamps.
    std::vector<std::string> journal() const {
        // Each line is cut after its second space, so a line that starts with two stamps keeps
        // only the text after them. A line with no spaces stays whole, and a missing file gives no
        // lines.
        std::vector<std::string> lines;
        std::ifstream in(device_.root() / "journal.log");
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1));
        }
        return lines;
    }
};

}  // namespace

// Each case shows the card, compares the rows, and closes it again with Back. This leaves the next
// case starting from the home screen.
TEST_F(ContactCardTest, RowsFollowTheTypesAndOnlyTheFirstFieldMayLackAnIcon) {
    const struct {
        const char* name;
        std::vector<ContactField> fields;
        std::vector<Row> rows;
    } cases[] = {
        {"no fields", {}, {}},
        {"only fields without an icon",
         {field(kJobTitle, u"Driver"), field(kNickName, u"Annie")},
         {{u"Annie", u"Nickname", 7, false}}},
        {"mobile, business and e-mail in type order",
         {field(kEmail, u"anna@example.com"), field(kBusiness, u"+15550102"),
          field(kMobile, u"+15550101")},
         {{u"+15550101", u"Mobile", 0, true},
          {u"+15550102", u"Work", 1, true},
          {u"anna@example.com", u"E-mail", 2, false}}},
        {"a later field without an icon is left out",
         {field(kJobTitle, u"Driver"), field(kWeb, u"http://example.com/"),
          field(kMobile, u"+15550101")},
         {{u"+15550101", u"Mobile", 0, true}, {u"http://example.com/", u"Web page", 3, false}}},
        {"a negative type sorts first and keeps its own name",
         {field(kMobile, u"+15550101"), field(-1, u"?")},
         {{u"?", u"Unknown", 7, false}, {u"+15550101", u"Mobile", 0, true}}},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(contact_with(c.fields));
        // One row for each expected field, plus the head row.
        EXPECT_EQ(list().count(), static_cast<int>(c.rows.size()) + 1);
        EXPECT_EQ(card().order().front(), FormContact::kHeadRow);
        EXPECT_EQ(field_rows(), c.rows);
        // Four pixels inside the Back button's top-left corner.
        tap({card().back_button()->x + 4, card().back_button()->y + 4});
        EXPECT_TRUE(closed());
    }
}

// A number keeps its SMS button and its value ends before it; a row without
// the button (an e-mail address, a web page) gives the button's room to its
// value, so that a long address shows whole. In both skins.
// Field rows the list keeps and binds to other fields show only the new
// field: its value, type, icons and SMS button.
TEST_F(ContactCardTest, FieldRowsBoundAgainShowOnlyTheirNewField) {
    std::vector<ContactField> fields;
    const std::pair<int, const char16_t*> kinds[] = {{kMobile, u"+49 170 1234567"},
                                                     {kEmail, u"anna.berg@example.org"},
                                                     {kBusiness, u"+49 30 7654321"},
                                                     {kWeb, u"www.example.org/a/long/page"},
                                                     {kJobTitle, u"Driver"}};
    // The five kinds repeat, six of each. Since a job title is never first, all six are left out,
    // which gives 24 field rows plus the head row. That is enough for the count above 20.
    for (int i = 0; i < 30; ++i) {
        fields.push_back(field(kinds[i % 5].first, kinds[i % 5].second));
    }
    open();
    show(contact_with(fields));
    ASSERT_GT(list().count(), 20);
    RenderSurface frame(Size{480, 640});
    // The lambda is the snapshot ReboundRows uses: let 500 ms pass, paint the whole app into the
    // 480 by 640 frame and return its pixels.
    const ReboundRows rows = ReboundRows::of(list(), 1, 17, [&] {
        run_for(500);
        app().paint(frame);
        return pixels_of(*frame.surface());
    });
    EXPECT_GT(rows.kept, 4u);
    EXPECT_TRUE(rows.rebound == rows.fresh);
}

TEST_F(ContactCardTest, ARowWithoutTheSmsButtonGivesItsRoomToTheValue) {
    const std::vector<ContactField> fields = {field(kMobile, u"+49 170 1234567"),
                                              field(kEmail, u"anna.berg@example.com"),
                                              field(kWeb, u"http://example.com/anna")};
    // Each skin gets its own open and close, so layouts from the two skins do not mix.
    for (const char16_t* skin : {u"default", u"light"}) {
        SCOPED_TRACE(platform::utf16_to_utf8(skin));
        open(skin);
        show(contact_with(fields));
        ASSERT_EQ(list().count(), 4);
        // Row 1 is the mobile number because it sorts first, so its visible SMS button gives the
        // position the other rows are measured against.
        const Node& number_sms = *list().item_at(1)->find_child(u"sms");
        ASSERT_TRUE(number_sms.visible);
        for (int row = 1; row < list().count(); ++row) {
            const ListItem& shown = *list().item_at(row);
            const auto& value = dynamic_cast<const Text&>(*shown.find_child(u"big"));
            const std::string at = platform::utf16_to_utf8(value.text);
            const int right = value.x + value.width;
            // A length of -1 measures the whole text, and all of it must fit the value's width.
            EXPECT_LE(value.font.measure(value.text, -1, nullptr).width, value.width) << at;
            if (shown.find_child(u"sms")->visible) {
                EXPECT_LE(right, number_sms.x) << at;
            } else {
                // Without the button, the value must reach past the middle of where the button
                // would sit.
                EXPECT_GT(right, number_sms.x + number_sms.width / 2) << at;
            }
        }
        close();
    }
}

TEST_F(ContactCardTest, TheHeadRowShowsTheNamesInTheStoresOrder) {
    open();
    const struct {
        int32_t order;
        const char16_t* firstname;
        const char16_t* lastname;
    } cases[] = {{0, u"Anna", u"Berg"}, {1, u"Berg", u"Anna"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // Order 1 swaps the names, so the first-name node shows the last name.
        store->set_name_order(c.order);
        show(contact_with({}));
        const ListItem& head = *list().item_at(0);
        EXPECT_EQ(text_of(head, u"firstname"), c.firstname);
        EXPECT_EQ(text_of(head, u"lastname"), c.lastname);
        EXPECT_EQ(text_of(head, u"company"), u"Taxi");
        card().close();
        run_for(300);
    }
}

TEST_F(ContactCardTest, TheHeadRowShowsThePhotoInItsFrameOrTheFrameAlone) {
    // Only the first contact gets a photo, a plain red 192 by 192 PNG.
    const uint32_t with_photo = add_contact({pim_text(platform::kContactFirstName, u"Anna")});
    const uint32_t without = add_contact({pim_text(platform::kContactFirstName, u"Cy")});
    const auto red = photo_files::make_image(192, 192, {255, 0, 0, 255});
    ASSERT_TRUE(platform::PimStore::current()->set_photo(with_photo, photo_files::encode_png(red)));
    open();
    for (const uint32_t oid : {with_photo, without}) {
        SCOPED_TRACE(oid);
        ContactInfo contact = store->find_contact(static_cast<int32_t>(oid));
        show(contact);
        const auto& head = dynamic_cast<const ContactHead&>(*list().item_at(0));
        RenderSurface pixels;
        pixels.render_picture(head.photo()->picture);
        const platform::Surface& surface = *pixels.surface();
        int red_pixels = 0;
        for (int y = 0; y < surface.height; ++y) {
            for (int x = 0; x < surface.width; ++x) {
                // The frame flags the pixels it lets through as solid.
                red_pixels += (surface.row(y)[x] & ~0x0020) == 0xF800;
            }
        }
        if (oid == with_photo) {
            // More than a quarter of the picture's area must be red.
            EXPECT_GT(red_pixels, surface.width * surface.height / 4) << "the photo shows";
            EXPECT_EQ(surface.row(0)[0], 0xF81F) << "the frame's corner cuts it";
        } else {
            EXPECT_EQ(red_pixels, 0);
            // Without a photo, the head's picture is the placeholder itself.
            EXPECT_TRUE(head.photo()->picture == head.placeholder());
        }
        card().close();
        run_for(300);
    }
}

TEST_F(ContactCardTest, AnActionStartsItsServiceAndClosesTheCard) {
    const std::vector<ContactField> fields = {field(kMobile, u"+15550101"),
                                              field(kEmail, u"anna@example.com"),
                                              field(kWeb, u"http://example.com/")};
    const struct {
        int row;
        const char16_t* button;
        const char* started;
    } cases[] = {
        {1, u"action", "call +15550101"},
        {2, u"action", "start \\Windows\\tmail.exe mailto:anna@example.com"},
        {3, u"action", "start \\Windows\\iexplore.exe http://example.com/"},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.started);
        // Removed before each case so that the first journal line comes from this case's tap.
        std::filesystem::remove(device_.root() / "journal.log");
        show(contact_with(fields));
        tap_in_row(c.row, c.button);
        const std::vector<std::string> lines = journal();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.started);
        EXPECT_TRUE(closed());
    }
}

TEST_F(ContactCardTest, TheSmsButtonWritesToTheNumberAndClosesTheCard) {
    open();
    show(contact_with({field(kBusiness, u"+15550102")}));
    tap_in_row(1, u"sms");
    const std::vector<std::string> lines = journal();
    ASSERT_FALSE(lines.empty());
    // An rfind from position 0 matches only at the start, so the line must begin with "start ".
    EXPECT_EQ(lines.front().rfind("start ", 0), 0u) << lines.front();
    EXPECT_NE(lines.front().find("+15550102"), std::string::npos) << lines.front();
    EXPECT_TRUE(closed());
}

TEST_F(ContactCardTest, TheActionOfAFieldWithoutOneDoesNothingAndTheCardStays) {
    open();
    show(contact_with({field(kJobTitle, u"Driver")}));
    tap_in_row(1, u"action");
    // An empty journal means nothing was started, and the card must still be on top.
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(card().shown());
    EXPECT_EQ(app().top_form(), &card());
}

TEST_F(ContactCardTest, BackAndTheLockCloseTheCard) {
    enum class Way { back_button, back_key, lock };
    const struct {
        const char* name;
        Way way;
    } cases[] = {
        {"the back button", Way::back_button},
        {"the back key", Way::back_key},
        {"the lock", Way::lock},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(contact_with({field(kMobile, u"+15550101")}));
        if (c.way == Way::back_button) {
            const Button& back = *card().back_button();
            tap({back.x + back.width / 2, back.y + back.height / 2});
        } else if (c.way == Way::back_key) {
            // A press and a release of Backspace make up the back key.
            app().on_key(KeyEvent{KeyCode::Backspace, true, true});
            app().on_key(KeyEvent{KeyCode::Backspace, false, true});
        } else {
            form->set_lock(true);
        }
        run_for(300);
        EXPECT_TRUE(closed());
        // Unlocking after each case lets the next show reach the screen.
        form->set_lock(false);
        run_for(300);
    }
    // None of the three ways may start anything.
    EXPECT_TRUE(journal().empty());
}

TEST_F(ContactCardTest, ACardShownTwiceGoesWithOneBack) {
    open();
    show(contact_with({field(kMobile, u"+15550101")}));
    // A second show while the card is up replaces its rows but adds no form. That keeps the count
    // at 2, so one Back returns to the home screen.
    show(contact_with({field(kEmail, u"anna@example.com")}));
    EXPECT_EQ(app().form_count(), 2u);
    EXPECT_EQ(field_rows(), (std::vector<Row>{{u"anna@example.com", u"E-mail", 2, false}}));

    const Button& back = *card().back_button();
    tap({back.x + back.width / 2, back.y + back.height / 2});
    EXPECT_TRUE(closed());
    EXPECT_FALSE(card().visible);
    EXPECT_EQ(app().form_count(), 1u);
}

TEST_F(ContactCardTest, ATappedContactOpensFromTheTapAndItsRemovalClosesTheCard) {
    const uint32_t anna = add_contact({pim_text(platform::kContactFirstName, u"Anna"),
                                       pim_text(platform::kContactMobileTel, u"+15550101")});
    const uint32_t cy = add_contact({pim_text(platform::kContactFirstName, u"Cy")});
    open();
    // The event carries the tapped point, and the card's zoom animation must grow from it.
    ShellEvent open_anna;
    open_anna.open_contact = true;
    open_anna.contact_id = static_cast<int32_t>(anna);
    open_anna.x = 40;
    open_anna.y = 60;
    store->notify(open_anna);
    run_for(500);
    ASSERT_EQ(app().top_form(), &card());
    ASSERT_EQ(card().contact().oid, anna);
    // It grew from the tapped icon.
    const auto* zoom = dynamic_cast<const ZoomAnimation*>(card().visibility_animation());
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->centre(), (Point{40, 60}));

    // Another contact's removal, and a change of the one shown, leave it.
    store->on_contact_removed(store->contacts_session(), cy);
    store->on_contact_changed(store->contacts_session(), anna);
    run_for(300);
    EXPECT_EQ(app().top_form(), &card());

    // The contact is removed from the store before the notification. After it, the card must close
    // and clear its contact, order and list.
    ASSERT_TRUE(platform::PimStore::current()->remove(anna));
    store->on_contact_removed(store->contacts_session(), anna);
    run_for(300);
    EXPECT_TRUE(closed());
    EXPECT_EQ(card().contact().oid, 0u);
    EXPECT_TRUE(card().contact().fields.empty());
    EXPECT_TRUE(card().order().empty());
    EXPECT_EQ(list().count(), 0);
}

TEST_F(ContactCardTest, TheCardLogsHowLongItTookToLoad) {
    // The Log value is written before open(), so the form's load time ends up in the log file.
    ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", 1));
    open();
    const std::string bytes = device_.read_file("Temp/Panemo.exe.txt");
    std::string text;
    // UTF-16LE after its byte-order mark; the line looked for is ASCII.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char>(bytes[i]));
    }
    // The time may be written with a fraction, an exponent or a sign.
    EXPECT_TRUE(std::regex_search(text, std::regex("load FormContact [0-9.e-]+\n"))) << text;
}

}  // namespace panemo
