/*
 * Drives the home screen's program list, a FormList, through the HomeScreenTest fixture. show
 * fills the list with ShellItems for one kind, taps on rows toggle ticks, and the back button
 * posts a programs_chosen event with the ticked keys and closes the list. SetUp opens the home
 * screen first, and most helpers run the app loop for a second after acting so scrolling and
 * layout settle before positions are read. EventLog records every ShellEvent it is told of. The
 * tests cover row order, pictures and icons, reuse of rows, locks, refreshes, and adding chosen
 * programs to the home screen.
 */
#include "shell/programs/FormList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "framework/skin/elements/vlist/VList.h"
#include "shell/device/RingProfile.h"
#include "shell/icons/Icon.h"
#include "shell/icons/SystemIcon.h"
#include "shell/pages/MultiIcon.h"
#include "tests/shell/home/HomeScreenFixture.h"
#include "tests/support/ReboundRows.h"
#include "tests/support/TestSurfaces.h"

namespace panemo {

namespace {

// Keeps every event the item store tells its listeners.
class EventLog : public DocumentListener<ShellEvent> {
public:
    // Every event is kept in arrival order; chosen does the filtering.
    void on_document_refresh(const ShellEvent& event) override { events.push_back(event); }

    // Only events with programs_chosen set, in order. Tests expect exactly one per back tap.
    std::vector<ShellEvent> chosen() const {
        std::vector<ShellEvent> found;
        for (const ShellEvent& event : events) {
            if (event.programs_chosen) {
                found.push_back(event);
            }
        }
        return found;
    }

    std::vector<ShellEvent> events;
};

// Only kind and title are set; every other field keeps its default.
ShellItem item(const char16_t* kind, const char16_t* title) {
    ShellItem made;
    made.kind = kind;
    made.title = title;
    return made;
}

class ProgramListTest : public HomeScreenTest {
protected:
    // program_list is reached through form, so the home screen must be open before any test uses
    // list().
    void SetUp() override {
        HomeScreenTest::SetUp();
        open();
    }

    FormList& list() { return form->program_list(); }

    // Fails unless the list ends up as the app's top form, so that later taps reach its rows.
    void show(const std::map<WString, ShellItem>& items, const WString& kind = u"link") {
        list().show(items, kind);
        run_for(1000);
        ASSERT_EQ(app().top_form(), &list());
    }

    void tap(Point at) { HomeScreenTest::tap(at, 30, 30); }

    // Taps the row, scrolled into view first.
    void tap_row(int index) {
        // The row must be scrolled into view before position_of can give its top and height. The
        // tap lands at the list's horizontal middle and the row's vertical middle, for example top
        // 120 and height 40 tap at y 140.
        VList& rows = *list().list();
        rows.scroll_to(index);
        run_for(1000);
        double top = 0;
        double height = 0;
        ASSERT_TRUE(rows.position_of(index, top, height));
        tap({rows.x + rows.width / 2, static_cast<int>(top + height / 2)});
    }

    void tap_back() {
        // Taps the centre of the back button, then lets the close settle.
        const Button& back = *list().back_button();
        tap({back.x + back.width / 2, back.y + back.height / 2});
        run_for(1000);
    }

    // The row on the screen, scrolled into view.
    ListItem& row(int index) {
        // When no row is found, the failure is recorded and row 0 is returned so the caller still
        // gets a reference.
        list().list()->scroll_to(index);
        run_for(1000);
        ListItem* found = list().list()->item_at(index);
        EXPECT_NE(found, nullptr) << index;
        return found ? *found : *list().list()->item_at(0);
    }

    std::vector<WString> row_keys() const {
        std::vector<WString> keys;
        // Keys in the list's row order, which is the order shown on screen.
        for (const FormList::Row& row : form->program_list().rows()) {
            keys.push_back(row.key);
        }
        return keys;
    }

    // Gives -1 for a key with no row. Callers either assert the index first or rely on row's
    // fallback.
    int row_of(const WString& key) const {
        const std::vector<WString> keys = row_keys();
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The visibility of the 'checked' child is the tick the user sees.
    static bool ticked(const ListItem& row) { return row.find_child(u"checked")->visible; }
    // Pictures are compared through the Image child with the given id.
    static const Picture& picture(const ListItem& row, const WString& id) {
        return dynamic_cast<const Image&>(*row.find_child(id)).picture;
    }
};

}  // namespace

// Names compare without regard to case, so lowercase 'арбуз' comes before 'Яблоко'. In the last
// case 'Notes' and 'notes' tie and keep their map key order, x before y, after 'memo'.
TEST_F(ProgramListTest, RowsGoByNameWithoutRegardToCaseNotByKey) {
    struct Case {
        const char* name;
        std::map<WString, ShellItem> items;
        std::vector<WString> keys;
    } cases[] = {
        {"key order is not name order",
         {{u"a", item(u"calc", u"zulu")},
          {u"b", item(u"calc", u"Bravo")},
          {u"c", item(u"calc", u"alpha")}},
         {u"c", u"b", u"a"}},
        {"a capital does not go first",
         {{u"k1", item(u"calc", u"Zed")}, {u"k2", item(u"calc", u"alpha")}},
         {u"k2", u"k1"}},
        {"Cyrillic capitals too",
         {{u"a", item(u"calc", u"Яблоко")}, {u"b", item(u"calc", u"арбуз")}},
         {u"b", u"a"}},
        {"names equal but for case stay in key order",
         {{u"x", item(u"calc", u"Notes")},
          {u"y", item(u"calc", u"notes")},
          {u"z", item(u"calc", u"memo")}},
         {u"z", u"x", u"y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.items);
        EXPECT_EQ(row_keys(), c.keys);
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // Each row's name shows the item's own title, with its case as given.
            const Text& name =
                dynamic_cast<const Text&>(*row(static_cast<int>(i)).find_child(u"name"));
            EXPECT_EQ(name.text, c.items.at(c.keys[i]).title) << i;
        }
        // Closes the list before the next case shows it again.
        tap_back();
    }
}

// AppletSms shows the title 'Messages' instead of its own 'Sms', and its image takes the sms
// picture. The gadget row keeps its own picture. Neither row shows the icon node.
TEST_F(ProgramListTest, RowsShowTheTranslatedTitleAndTheKindsPicture) {
    const std::map<WString, ShellItem> items = {{u"AppletSms", item(u"sms", u"Sms")},
                                                {u"other", item(u"gadget", u"Gadget")}};
    show(items);
    const ListItem& sms = row(row_of(u"AppletSms"));
    EXPECT_EQ(dynamic_cast<const Text&>(*sms.find_child(u"name")).text, u"Messages");
    EXPECT_EQ(picture(sms, u"image"), picture(sms, u"image_sms"));
    EXPECT_FALSE(sms.find_child(u"iconnode")->visible);
    const ListItem& other = row(row_of(u"other"));
    EXPECT_NE(picture(other, u"image"), picture(other, u"image_sms")) << "keeps its own";
    EXPECT_FALSE(other.find_child(u"iconnode")->visible);
}

TEST_F(ProgramListTest, ProgramsAndAppletsShowTheirOwnIcons) {
    // Fills the store's programs and settings from the device. A member pointer picks which field
    // each case looks up in the store's icon cache: the path for programs, the key for applets.
    store->scan_programs();
    struct Case {
        const char* name;
        const char16_t* kind;
        const std::map<WString, ShellItem>& items;
        WString ShellItem::*icon_key;
    } cases[] = {
        {"a program by its shortcut", u"link", store->programs(), &ShellItem::path},
        {"an applet by its key", u"setting", store->settings(), &ShellItem::key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.items, c.kind);
        // Takes the first entry of the list's kind from the store's map.
        const auto found = std::find_if(c.items.begin(), c.items.end(), [&](const auto& entry) {
            return entry.second.kind == c.kind;
        });
        ASSERT_NE(found, c.items.end());
        const ListItem& shown = row(row_of(found->first));
        const auto* icon = dynamic_cast<const SystemIcon*>(shown.find_child(u"iconnode"));
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->visible);
        // The row's icon handle must be the very one the store caches for that path or key.
        const auto cached = store->program_icon(found->second.*c.icon_key);
        ASSERT_TRUE(cached.has_value());
        EXPECT_EQ(icon->hicon(), *cached);
        tap_back();
    }
}

// Rows the list keeps and binds to other items show nothing of the ones
// they showed before: not their icon, picture, title or tick.
TEST_F(ProgramListTest, RowsBoundAgainShowOnlyTheirNewItem) {
    // Twenty-four extra items cycle through four kinds, titled 'Title 10' to 'Title 33'. Together
    // with the scanned programs and settings they make over 30 rows, enough for scrolling to reuse
    // rows.
    store->scan_programs();
    std::map<WString, ShellItem> items = store->programs();
    items.insert(store->settings().begin(), store->settings().end());
    const char16_t* kinds[] = {u"sms", u"gadget", u"profile", u"calc"};
    for (int i = 0; i < 24; ++i) {
        const WString n = platform::utf8_to_utf16(std::to_string(10 + i));
        items[u"named" + n] = item(kinds[i % 4], (u"Title " + n).c_str());
    }
    show(items);
    VList& rows = *list().list();
    ASSERT_GT(rows.count(), 30);
    for (const int index : {0, 2, 3}) {
        // Ticks rows 0, 2 and 3 directly, so that ticks are among what a reused row must not carry
        // over.
        list().on_select(&rows, index);
    }
    RenderSurface frame(Size{480, 640});
    // The lambda is the snapshot ReboundRows takes: run the loop, paint the whole app into a 480
    // by 640 frame, and return its pixels.
    const ReboundRows rebound = ReboundRows::of(rows, 0, rows.count() / 2, [&] {
        run_for(1000);
        app().paint(frame);
        return pixels_of(*frame.surface());
    });
    // More than four rows must have been reused, and each reused row must look like a fresh one.
    EXPECT_GT(rebound.kept, 4u);
    EXPECT_TRUE(rebound.rebound == rebound.fresh);
}

// Rows sort by title as One (b), Three (a), Two (c). Taps on rows 2 and 0 tick c and b, and the
// event lists b then c. Tapping a row twice unticks it. With nothing ticked the event still comes,
// with no names.
TEST_F(ProgramListTest, BackPostsTheTickedKeysInRowOrderAndCloses) {
    const std::map<WString, ShellItem> items = {{u"a", item(u"calc", u"Three")},
                                                {u"b", item(u"calc", u"One")},
                                                {u"c", item(u"calc", u"Two")}};
    struct Case {
        const char* name;
        const char16_t* kind;
        std::vector<int> taps;
        std::vector<WString> names;
    } cases[] = {
        {"nothing ticked", u"link", {}, {}},
        {"ticked out of order", u"setting", {2, 0}, {u"b", u"c"}},
        {"tapped twice", u"link", {1, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each case, so each case counts only its own events.
        EventLog log;
        show(items, c.kind);
        for (int index : c.taps) {
            tap_row(index);
        }
        tap_back();
        const std::vector<ShellEvent> chosen = log.chosen();
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_EQ(chosen[0].kind, c.kind);
        EXPECT_EQ(chosen[0].names, c.names);
        EXPECT_FALSE(list().shown());
        EXPECT_NE(app().top_form(), &list());
    }
}

// A lock_engaged event closes the list even with a row ticked, and no programs_chosen event
// follows.
TEST_F(ProgramListTest, ALockClosesTheListWithoutChoosing) {
    const std::map<WString, ShellItem> items = {{u"a", item(u"calc", u"One")}};
    EventLog log;
    show(items);
    tap_row(0);
    ShellEvent lock;
    lock.lock_engaged = true;
    store->notify(lock);
    run_for(1000);
    EXPECT_FALSE(list().shown());
    EXPECT_NE(app().top_form(), &list());
    EXPECT_TRUE(log.chosen().empty());
}

// The ring profile is set before show, since the profile picture is chosen when the row is built.
// Exactly one of the three image_profile pictures must match the row's image.
TEST_F(ProgramListTest, TheProfilePictureFollowsTheRingProfileWhenTheRowIsBuilt) {
    const WString pictures[] = {u"image_profile0", u"image_profile1", u"image_profile2"};
    for (int profile : {1, 2, 0}) {
        SCOPED_TRACE(profile);
        set_ring_profile(profile);
        ASSERT_EQ(ring_profile(), profile);
        show(store->settings(), u"setting");
        const int index = row_of(u"AppletProfile");
        ASSERT_GE(index, 0);
        const ListItem& shown = row(index);
        for (int other = 0; other < 3; ++other) {
            EXPECT_EQ(picture(shown, u"image") == picture(shown, pictures[other]), other == profile)
                << other;
        }
        tap_back();
    }
}

// A refresh_programs event while the list is open keeps the rows it was shown with. The item added
// to the map after show gets no row, and the tick on b survives into the back event.
TEST_F(ProgramListTest, ARefreshWhileOpenKeepsTicksAndAddsNoRows) {
    std::map<WString, ShellItem> items = {{u"a", item(u"calc", u"One")},
                                          {u"b", item(u"calc", u"Two")}};
    show(items);
    tap_row(1);
    items[u"0"] = item(u"calc", u"Zero");
    ShellEvent refresh;
    refresh.refresh_programs = true;
    store->notify(refresh);
    run_for(1000);
    EXPECT_EQ(list().checked(), (std::vector<bool>{false, true}));
    EXPECT_EQ(row_keys(), (std::vector<WString>{u"a", u"b"}));
    EXPECT_TRUE(ticked(row(1)));
    EXPECT_FALSE(ticked(row(0)));
    EXPECT_EQ(list().list()->item_at(2), nullptr) << "no row for the new item";
    EXPECT_EQ(list().list()->count(), 2);
    EventLog log;
    tap_back();
    ASSERT_EQ(log.chosen().size(), 1u);
    EXPECT_EQ(log.chosen()[0].names, std::vector<WString>{u"b"});
}

// Opening 'Applications' from the home menu shows the list for kind link. Ticking the first two
// rows and going back adds one icon for each chosen program, of that program's kind in the store.
// Both lists are sorted before comparing.
TEST_F(ProgramListTest, ChoosingTwoApplicationsPutsTwoIconsOnTheHomeScreen) {
    const std::vector<WString> before = icon_kinds();
    WString caption;
    std::vector<MenuItem> rows;
    form->fill_menu(&form->menu(), u"Applications", caption, rows);
    run_for(1000);
    ASSERT_TRUE(list().shown());
    ASSERT_EQ(list().kind(), u"link");
    ASSERT_GE(list().rows().size(), 2u);
    tap_row(0);
    tap_row(1);
    tap_back();
    std::vector<WString> expected = before;
    for (int index : {0, 1}) {
        expected.push_back(store->programs().at(list().rows()[index].key).kind);
    }
    std::vector<WString> after = icon_kinds();
    // A full page passes its last icon on: the order across pages may move.
    std::sort(expected.begin(), expected.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, expected);
    EXPECT_EQ(app().top_form(), form.get());
}

}  // namespace panemo
