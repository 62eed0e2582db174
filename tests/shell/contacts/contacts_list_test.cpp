#include "shell/contacts/FormContactsList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/pim/PimWatcher.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/VerticalTable.h"
#include "framework/skin/elements/vlist/VList.h"
#include "shell/contacts/ContactItem.h"
#include "tests/framework/foundation/drawing/PhotoFiles.h"
#include "tests/shell/home/HomeScreenFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/PimItems.h"
#include "tests/support/ReboundRows.h"
#include "tests/support/ShownAgain.h"
#include "tests/support/TestSurfaces.h"

namespace panemo {

namespace {

// The contacts_chosen events the home screen hears.
struct ChosenRecorder : DocumentListener<ShellEvent> {
    void on_document_refresh(const ShellEvent& event) override {
        if (event.contacts_chosen) {
            chosen.push_back(event);
        }
    }
    std::vector<ShellEvent> chosen;
};

class ContactsListTest : public HomeScreenTest {
protected:
    // The device tool's sample contacts leave: each test brings its own.
    void SetUp() override {
        HomeScreenTest::SetUp();
        platform::PimStore& pim = *platform::PimStore::current();
        while (const uint32_t oid = pim.item_oid(platform::kContactsFolder, 1)) {
            ASSERT_TRUE(pim.remove(oid));
        }
    }

    // A contact of the phone with that first name (none: no name at all).
    static int32_t add(const char16_t* first) {
        std::vector<platform::PimValue> values;
        if (*first) {
            values.push_back(pim_text(platform::kContactFirstName, first));
        }
        // A contact without any text is no contact to the phone.
        values.push_back(pim_text(platform::kContactMobileTel, u"+49 170 1"));
        return static_cast<int32_t>(add_contact(values));
    }

    // Opens the home screen, then the list from its "Contacts" menu command.
    void open_list() {
        open();
        WString caption;
        std::vector<MenuItem> items;
        form->fill_menu(&form->menu(), u"Contacts", caption, items);
        run_for(500);
        ASSERT_TRUE(screen().shown());
        ASSERT_EQ(app().top_form(), &screen());
    }

    FormContactsList& screen() { return form->contacts_list(); }
    VList& list() { return *screen().list(); }

    std::vector<std::u16string> names() {
        std::vector<std::u16string> shown;
        for (const auto& row : screen().rows()) {
            shown.push_back(row.name);
        }
        return shown;
    }
    std::vector<std::u16string> letters() {
        const auto& all = screen().ruler().all_letters();
        return {all.begin(), all.end()};
    }

    // Adds `count` contacts with names long enough for the heap, each with
    // the photo photos[i % size] (none without photos), opens the list and
    // counts the allocations of showing them again (ShownAgain.h).
    size_t allocations_of_contacts_shown_again(int count,
                                               const std::vector<std::vector<uint8_t>>& photos) {
        for (int i = 0; i < count; ++i) {
            const int32_t id = add(
                (u"A name long enough for the heap " + platform::utf8_to_utf16(std::to_string(i)))
                    .c_str());
            if (!photos.empty()) {
                EXPECT_TRUE(platform::PimStore::current()->set_photo(
                    static_cast<uint32_t>(id), photos[static_cast<size_t>(i) % photos.size()]));
            }
        }
        open_list();
        RenderSurface frame(Size{480, 640});
        const auto show = [&](int first) {
            list().scroll_to(first);
            for (int i = 0; i < 3; ++i) {
                app().tick(0.05);
                app().paint(frame);
            }
        };
        return allocations_shown_again(count, show);
    }

    // A tap on the row at that place of the list from its top.
    void tap_row(int place) {
        const ListItem* first = list().item_at(list().row_above() + 1);
        ASSERT_NE(first, nullptr);
        PointerEvent at{list().x + list().width / 2, list().y + first->height * place + 10};
        at.pressed = true;
        app().on_pointer_button(at);
        run_for(30);
        at.pressed = false;
        app().on_pointer_button(at);
        run_for(30);
    }
    void tap(Node& node) {
        PointerEvent at{node.x + node.width / 2, node.y + node.height / 2};
        at.pressed = true;
        app().on_pointer_button(at);
        run_for(30);
        at.pressed = false;
        app().on_pointer_button(at);
        run_for(500);
    }

    // The tick the materialised row of index shows; false without such a row.
    bool tick_shown(int index) {
        const ListItem* row = list().item_at(index);
        return row && row->find_child(u"checked")->visible;
    }

    std::vector<int32_t> chosen_ids(const ChosenRecorder& recorder) {
        return recorder.chosen.empty() ? std::vector<int32_t>{}
                                       : recorder.chosen.back().contact_ids;
    }
};

struct SortCase {
    const char* what;
    std::vector<const char16_t*> contacts;
    // Lower-cased, since names equal but for case sort together in no
    // particular order.
    std::vector<std::u16string> lower_order;
    std::vector<std::u16string> letters;
};

class ContactsListSortTest : public ContactsListTest,
                             public ::testing::WithParamInterface<SortCase> {};

}  // namespace

TEST_P(ContactsListSortTest, RowsAreSortedByLowerCasedNameAndTheRulerHasTheirInitials) {
    const SortCase& c = GetParam();
    for (const char16_t* name : c.contacts) {
        ASSERT_NE(add(name), 0);
    }
    open_list();
    std::vector<std::u16string> lower;
    for (const auto& name : names()) {
        lower.push_back(platform::lower_text(name));
    }
    EXPECT_EQ(lower, c.lower_order);
    EXPECT_EQ(letters(), c.letters);
    EXPECT_EQ(list().count(), static_cast<int>(c.contacts.size()));
    EXPECT_EQ(screen().checked(), std::vector<bool>(c.contacts.size(), false));

    ChosenRecorder recorder;
    tap(*screen().back_button());
    EXPECT_FALSE(screen().shown());
    EXPECT_EQ(app().top_form(), form.get());
    ASSERT_EQ(recorder.chosen.size(), 1u) << "back posts even with nothing ticked";
    EXPECT_EQ(recorder.chosen[0].kind, u"contact");
    EXPECT_TRUE(recorder.chosen[0].contact_ids.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactsListSortTest,
    ::testing::Values(SortCase{"none", {}, {}, {}},
                      SortCase{"case only",
                               {u"bob", u"Anna", u"Bob", u"alex", u"BOB"},
                               {u"alex", u"anna", u"bob", u"bob", u"bob"},
                               {u"A", u"B"}},
                      SortCase{"empty name first, no letter",
                               {u"Zoe", u"", u"\u00e9mile", u"Mia"},
                               {u"", u"mia", u"zoe", u"\u00e9mile"},
                               {u"M", u"Z", u"\u00c9"}},
                      // An emoji and a Han character beyond U+FFFF: letters of two units.
                      SortCase{"other scripts",
                               {u"\u592a\u90ce", u"\U0001F355 Pizza", u"\ubbfc\uc218",
                                u"\u05d3\u05d5\u05d3", u"\U00020BB7\u7530"},
                               {u"\u05d3\u05d5\u05d3", u"\u592a\u90ce", u"\ubbfc\uc218",
                                u"\U0001F355 pizza", u"\U00020BB7\u7530"},
                               {u"\u05d3", u"\u592a", u"\ubbfc", u"\U0001F355", u"\U00020BB7"}}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::erase(name, ',');
        return name;
    });

TEST_F(ContactsListTest, TicksToggleSurviveScrollingAndGoBackInRowOrder) {
    std::vector<int32_t> ids;
    for (int i = 0; i < 30; ++i) {
        const std::u16string name = u"Name " + platform::utf8_to_utf16(std::to_string(100 + i));
        ids.push_back(add(name.c_str()));
    }
    open_list();
    ASSERT_EQ(list().count(), 30);

    // Ticked through the screen: row 2 twice (no tick), rows 3 and 1.
    for (const int place : {2, 2, 3, 1}) {
        tap_row(place);
    }
    std::vector<bool> expected(30, false);
    expected[1] = expected[3] = true;
    EXPECT_EQ(screen().checked(), expected);
    EXPECT_TRUE(tick_shown(1));
    EXPECT_FALSE(tick_shown(2));
    screen().on_select(&list(), 28);
    expected[28] = true;
    screen().on_select(&list(), 30);
    EXPECT_EQ(screen().checked(), expected) << "an index past the rows ticks nothing";

    // To the end and back: the rows are made again and show their ticks.
    list().scroll_to(29);
    run_for(200);
    EXPECT_EQ(list().item_at(1), nullptr);
    EXPECT_TRUE(tick_shown(28));
    EXPECT_FALSE(tick_shown(27));
    list().scroll_to(0);
    run_for(200);
    EXPECT_TRUE(tick_shown(1));
    EXPECT_TRUE(tick_shown(3));
    EXPECT_FALSE(tick_shown(0));

    ChosenRecorder recorder;
    tap(*screen().back_button());
    EXPECT_EQ(chosen_ids(recorder), (std::vector<int32_t>{ids[1], ids[3], ids[28]}));

    // Opened again, nothing is ticked.
    WString caption;
    std::vector<MenuItem> items;
    form->fill_menu(&form->menu(), u"Contacts", caption, items);
    run_for(500);
    EXPECT_EQ(screen().checked(), std::vector<bool>(30, false));
    EXPECT_FALSE(tick_shown(1));
}

// Rows the list keeps and binds to other contacts show nothing of the ones
// they showed before: not their name, photo or tick.
TEST_F(ContactsListTest, RowsBoundAgainShowOnlyTheirNewContact) {
    const auto red = photo_files::encode_png(photo_files::make_image(8, 8, {255, 0, 0, 255}));
    for (int i = 0; i < 40; ++i) {
        const std::u16string name = (i % 2 ? u"Name " : u"Longer name number ") +
                                    platform::utf8_to_utf16(std::to_string(100 + i));
        const int32_t id = add(name.c_str());
        if (i % 3 == 0) {
            ASSERT_TRUE(platform::PimStore::current()->set_photo(static_cast<uint32_t>(id), red));
        }
    }
    open_list();
    for (const int index : {0, 1, 4}) {
        screen().on_select(&list(), index);
    }
    RenderSurface frame(Size{480, 640});
    const ReboundRows rows = ReboundRows::of(list(), 0, 20, [&] {
        run_for(200);
        app().paint(frame);
        return pixels_of(*frame.surface());
    });
    EXPECT_GT(rows.kept, 4u);
    EXPECT_TRUE(rows.rebound == rows.fresh);
}

// Rows bound again to contacts with other photos frame each new photo into
// the picture they keep: they show it as rows made for those contacts do,
// photos of other sizes and kinds, and one that cannot be decoded, among them.
TEST_F(ContactsListTest, RowsBoundAgainShowTheirNewContactsPhoto) {
    for (int i = 0; i < 40; ++i) {
        const auto colour = photo_files::Rgba{static_cast<uint8_t>(i * 6),
                                              static_cast<uint8_t>(255 - i * 6), 128, 255};
        std::vector<uint8_t> photo =
            i % 2 ? photo_files::encode_png(photo_files::make_image(8 + i, 60 - i, colour))
                  : photo_files::encode_jpeg(photo_files::make_image(70 - i, 10 + i, colour));
        if (i % 7 == 3) {
            photo.resize(photo.size() / 2);
        }
        const int32_t id =
            add((u"Name " + platform::utf8_to_utf16(std::to_string(100 + i))).c_str());
        ASSERT_TRUE(platform::PimStore::current()->set_photo(static_cast<uint32_t>(id), photo));
    }
    open_list();
    RenderSurface frame(Size{480, 640});
    const ReboundRows rows = ReboundRows::of(list(), 0, 20, [&] {
        run_for(200);
        app().paint(frame);
        return pixels_of(*frame.surface());
    });
    EXPECT_GT(rows.kept, 4u);
    EXPECT_TRUE(rows.rebound == rows.fresh);
}

// Once every row has shown every contact, rows bound again to contacts
// without a photo allocate nothing: their names and the photo reads reuse
// the room the rows kept.
TEST_F(ContactsListTest, ContactsWithoutPhotosShownAgainAllocateNothing) {
    EXPECT_EQ(allocations_of_contacts_shown_again(40, {}), 0u);
}

// The same for contacts with photos of every kind and size, and one that
// cannot be decoded: each row frames its photos into the picture it keeps,
// reading and decoding them in the room the list keeps.
TEST_F(ContactsListTest, ContactsWithPhotosShownAgainAllocateNothing) {
    photo_files::Image gradient = photo_files::make_image(96, 64, {0, 0, 0, 255});
    for (int y = 0; y < gradient.height; ++y) {
        for (int x = 0; x < gradient.width; ++x) {
            gradient.at(x, y) = {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 3), 160,
                                 static_cast<uint8_t>(x < 48 ? 255 : 128)};
        }
    }
    const std::vector<uint8_t> png = photo_files::encode_png(gradient);
    const std::vector<std::vector<uint8_t>> photos = {
        photo_files::encode_jpeg(gradient),
        photo_files::encode_png(photo_files::make_image(8, 8, {255, 0, 0, 255})),
        photo_files::encode_png(gradient, PNG_COLOR_TYPE_RGBA, true),
        photo_files::encode_jpeg(photo_files::make_image(30, 50, {20, 160, 150, 255}), true),
        png,
        std::vector<uint8_t>(png.begin(), png.end() - 20),
    };
    EXPECT_EQ(allocations_of_contacts_shown_again(40, photos), 0u);
}

// A list just opened, flung from its first contact to its last: names
// longer than any on the first screen, characters no name there has (an
// ellipsis for those too long) and rows beyond the first screenful come in,
// and no frame after the list's first two allocates: the rows a fling shows,
// their names' room and their glyphs are made before.
TEST_F(ContactsListTest, AFirstFlingToTheLastContactAllocatesNothing) {
    const char16_t extra[] = {u'\u00e9', u'\u00df', u'\u00d8', u'\u00fe', u'q'};
    const auto photo = photo_files::encode_png(photo_files::make_image(8, 8, {0, 0, 255, 255}));
    constexpr int kContacts = 80;
    for (int i = 0; i < kContacts; ++i) {
        const std::u16string name = u"Name " + platform::utf8_to_utf16(std::to_string(100 + i)) +
                                    std::u16string(static_cast<size_t>(i / 6), extra[i % 5]);
        const int32_t id = add(name.c_str());
        if (i % 3 == 0) {
            ASSERT_TRUE(platform::PimStore::current()->set_photo(static_cast<uint32_t>(id), photo));
        }
    }
    open_list();
    ASSERT_EQ(list().count(), kContacts);
    ASSERT_LT(list().row_after(), 20);
    RenderSurface frame(Size{480, 640});
    int time_ms = 100000;
    const Point middle{list().x + list().width / 2, list().y + list().height / 2};
    size_t allocations = 0;
    int frames = 0;
    while (list().row_after() < kContacts && frames < 2000) {
        if (std::abs(list().velocity()) < 300.0) {
            // A quick flick toward the last contact.
            Point at{middle.x, middle.y + 120};
            app().on_pointer_button(PointerEvent{at.x, at.y, time_ms, 0, true, false});
            for (int i = 0; i < 4; ++i) {
                time_ms += 10;
                at.y -= 60;
                app().on_pointer_move(PointerEvent{at.x, at.y, time_ms, 0, false, false});
            }
            app().on_pointer_button(PointerEvent{at.x, at.y, time_ms, 0, false, false});
        }
        const AllocationCounter counter;
        app().tick(0.04);
        app().paint(frame);
        allocations += counter.count();
        time_ms += 40;
        ++frames;
    }
    EXPECT_EQ(list().row_after(), kContacts);
    EXPECT_EQ(allocations, 0u) << "over " << frames << " frames";
}

TEST_F(ContactsListTest, ALockClosesTheListWithoutAnEvent) {
    add(u"Anna");
    open_list();
    screen().on_select(&list(), 0);
    ChosenRecorder recorder;
    ShellEvent lock;
    lock.lock_engaged = true;
    store->notify(lock);
    run_for(500);
    EXPECT_FALSE(screen().shown());
    EXPECT_EQ(app().top_form(), form.get());
    EXPECT_TRUE(recorder.chosen.empty());
}

TEST_F(ContactsListTest, TheRulerShowsItsLetterAndScrollsToTheFirstNameWithIt) {
    const char16_t* first_names[] = {u"Anna", u"amy", u"Ben", u"Carl", u"Dora", u"Emil",
                                     u"Fred", u"Gil", u"Hal", u"Ida",  u"Jan",  u"Kim",
                                     u"Lea",  u"Max", u"mo",  u"Ned",  u"Olga", u"Pia"};
    for (const char16_t* name : first_names) {
        add(name);
    }
    open_list();
    ASSERT_EQ(letters().size(), 16u);
    Node* hint = screen().hint();
    EXPECT_FALSE(hint->visible);

    // The finger on the ruler's last letter, held.
    const auto& shown = screen().ruler().shown_nodes();
    ASSERT_FALSE(shown.empty());
    PointerEvent at{shown.back()->x + shown.back()->width / 2,
                    shown.back()->y + shown.back()->height / 2};
    at.pressed = true;
    app().on_pointer_button(at);
    // Pia, the last row, comes to the top; the list springs back from there.
    EXPECT_EQ(list().row_above(), 16);
    run_for(30);
    EXPECT_TRUE(hint->visible);
    const auto* letter = dynamic_cast<const Text*>(hint->find_child(u"#text"));
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->text, u"P");
    at.pressed = false;
    app().on_pointer_button(at);
    run_for(30);
    EXPECT_FALSE(hint->visible);
    const auto* caption = dynamic_cast<const Text*>(screen().back_button()->find_child(u"#text"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, screen().skin_properties().translate(u"Back"))
        << "the letter shows in the hint alone";

    struct {
        const char16_t* letter;
        bool held;
        int row_above;
    } cases[] = {
        {u"M", true, 12},  // "Max" and "mo": the first of them
        {u"A", false, -1},
        {u"Q", true, -1},  // no name with it: the list stays
        {u"E", true, 4},
    };
    for (const auto& c : cases) {
        screen().on_letter(&screen().ruler(), RulerChoice{0, c.letter, c.held, c.held});
        EXPECT_EQ(hint->visible, c.held) << platform::utf16_to_utf8(c.letter);
        EXPECT_EQ(letter->text, c.letter);
        EXPECT_EQ(list().row_above(), c.row_above) << platform::utf16_to_utf8(c.letter);
    }
    // Another ruler's letters are not this screen's.
    AlphabetRuler other(nullptr, u"AlphabetRulerText");
    screen().on_letter(&other, RulerChoice{0, u"A", true, true});
    EXPECT_EQ(list().row_above(), 4);
}

TEST_F(ContactsListTest, ARemovedContactsRowGoesAndTheOtherTicksStay) {
    const int32_t anna = add(u"Anna");
    const int32_t ben = add(u"Ben");
    const int32_t cleo = add(u"Cleo");
    const int32_t dan = add(u"Dan");
    open_list();
    for (const int index : {0, 1, 2}) {
        screen().on_select(&list(), index);
    }
    run_for(50);

    ASSERT_TRUE(platform::PimStore::current()->remove(static_cast<uint32_t>(ben)));
    post(platform::kPimItemDeleted, static_cast<uintptr_t>(ben), platform::kContactsFolder);
    run_for(500);
    ASSERT_EQ(store->contacts().count(ben), 0u);
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"Anna", u"Cleo", u"Dan"}));
    EXPECT_EQ(screen().checked(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(list().count(), 3);
    EXPECT_EQ(letters(), (std::vector<std::u16string>{u"A", u"C", u"D"}));
    EXPECT_TRUE(tick_shown(1)) << "Cleo's row keeps its tick";
    EXPECT_FALSE(tick_shown(2));

    // A change of a contact still held keeps every row.
    ShellEvent changed;
    changed.contact_changed = true;
    changed.contact_id = dan;
    store->notify(changed);
    EXPECT_EQ(list().count(), 3);

    ChosenRecorder recorder;
    tap(*screen().back_button());
    EXPECT_EQ(chosen_ids(recorder), (std::vector<int32_t>{anna, cleo}));
}

TEST_F(ContactsListTest, ThePhonesContactsAreReadAgainOnlyWhileTheListIsOpen) {
    add(u"Anna");
    open_list();
    screen().on_select(&list(), 0);
    add(u"Bea");
    ShellEvent activation;
    activation.refresh_contacts = true;
    store->notify(activation);
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"Anna", u"Bea"}));
    EXPECT_EQ(screen().checked(), (std::vector<bool>{false, false}));

    tap(*screen().back_button());
    add(u"Cy");
    store->notify(activation);
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"Anna", u"Bea"})) << "closed: left alone";
}

TEST_F(ContactsListTest, ARowShowsTheNameAndThePhotoCutByThePlaceholder) {
    const int32_t anna = add(u"Anna");
    add(u"Ben");
    const auto red = photo_files::make_image(8, 8, {255, 0, 0, 255});
    ASSERT_TRUE(platform::PimStore::current()->set_photo(static_cast<uint32_t>(anna),
                                                         photo_files::encode_png(red)));
    open_list();
    ASSERT_EQ(names(), (std::vector<std::u16string>{u"Anna", u"Ben"}));

    const auto* ben = dynamic_cast<const ContactItem*>(list().item_at(1));
    ASSERT_NE(ben, nullptr);
    const auto* name = dynamic_cast<const Text*>(ben->find_child(u"name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, u"Ben");
    const auto* image = dynamic_cast<const Image*>(ben->find_child(u"image"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->picture, ben->placeholder()) << "no photo: the placeholder";

    // The photo, on black, shows through the placeholder's solid pixels and
    // is cut out where the placeholder has the key colour.
    const auto* with_photo = dynamic_cast<const ContactItem*>(list().item_at(0));
    ASSERT_NE(with_photo, nullptr);
    const auto& photo = dynamic_cast<const Image&>(*with_photo->find_child(u"image"));
    EXPECT_FALSE(photo.picture == with_photo->placeholder());
    EXPECT_EQ(photo.picture.size(), with_photo->placeholder().size());
    RenderSurface pixels;
    pixels.render_picture(photo.picture);
    const platform::Surface& surface = *pixels.surface();
    EXPECT_EQ(surface.row(0)[0], 0xF81F) << "the placeholder's corner is cut out";
    int red_kept = 0;
    for (int y = 0; y < surface.height; ++y) {
        red_kept += static_cast<int>(std::count(surface.row(y), surface.row(y) + surface.width,
                                                static_cast<uint16_t>(0xF800 | 0x0020)));
    }
    EXPECT_GT(red_kept, 0);
}

}  // namespace panemo
