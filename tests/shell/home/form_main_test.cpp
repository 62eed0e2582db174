/*
 * Tests the home screen form through the HomeScreenTest fixture. A test either writes a page file
 * or starts without one, opens the form and drives it with pointer, key, drag and shell events on
 * the fixture's run_for clock. It then checks the icons shown, the page file saved, the frames
 * drawn, the lock panel and its queue messages, the menus and the tour. The helpers below wrap the
 * form's own entry points: fill runs a menu entry by name, enter_edit_mode holds an icon until
 * drag mode opens, and listen and heard read the lock queue, which tests open before the form.
 */
#include "shell/home/FormMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/io/MemoryWriter.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/ipc/NamedQueue.h"
#include "framework/platform/state/DeviceStateValues.h"
#include "framework/platform/state/SystemPower.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "shell/icons/Icon.h"
#include "shell/pages/MultiIcon.h"
#include "shell/pages/PageFile.h"
#include "shell/tour/FormFirst.h"
#include "tests/shell/home/HomeScreenFixture.h"
#include "tests/support/TestSurfaces.h"

namespace panemo {

using namespace std::chrono_literals;

namespace {

// Serialises the records with write_page_file into memory and returns the bytes, so an expected
// page file can be compared byte for byte with what the form saved.
std::string file_of(const std::vector<PageRecord>& records) {
    MemoryWriter writer;
    write_page_file(writer, records);
    return std::string(writer.bytes.begin(), writer.bytes.end());
}

// Adds helpers over HomeScreenTest, whose form, app(), run_for and page-file accessors every test
// here uses; listener stays null until listen is called.
class FormMainTest : public HomeScreenTest {
protected:
    // Passes the name to the form's fill_menu with the form's own menu and drops the caption. For
    // a submenu such as Options the items are its entries. For a command such as WindowedMode,
    // LockScreen or Skin#light, the tests below show the call also carries it out.
    std::vector<MenuItem> fill(const WString& name) {
        WString caption;
        std::vector<MenuItem> items;
        form->fill_menu(&form->menu(), name, caption, items);
        return items;
    }

    // The pointer points into items, so it is only valid while that vector lives; null when no
    // item has the name.
    static const MenuItem* find(const std::vector<MenuItem>& items, const WString& name) {
        for (const MenuItem& item : items) {
            if (item.name == name) {
                return &item;
            }
        }
        return nullptr;
    }

    // Holds the first icon still until edit mode opens, then lets go.
    void enter_edit_mode() {
        const PageItem* icon = form->pages()->icon_at(0, 0);
        ASSERT_NE(icon, nullptr);
        // Presses the icon's centre so the hit lands on it and not on a neighbouring cell.
        PointerEvent press{icon->x + icon->width / 2, icon->y + icon->height / 2};
        press.pressed = true;
        app().on_pointer_button(press);
        // Held 700 ms without moving, the press opens drag mode; AnIconLiftedAtExitIsKept holds
        // for the same span.
        run_for(700);
        PointerEvent release = press;
        release.pressed = false;
        // Drag mode outlasts the release, as the assertion after 50 ms checks.
        app().on_pointer_button(release);
        run_for(50);
        ASSERT_TRUE(form->pages()->is_drag_mode());
    }

    // One key event; down tells a press from a release.
    void key(KeyCode code, bool down) { app().on_key(KeyEvent{code, down, true}); }

    // Calls the knob's drag handler directly with a horizontal offset of dx, without pointer
    // hit-testing.
    void drag_knob(int dx) {
        DragEvent event{0, 0, dx, 0};
        form->on_drag(form->knob(), event);
    }

    // The lock queue's listener outside the shell.
    void listen() { listener = platform::NamedQueueReader::open(u"Ostrel/Panemo", 274); }
    // Reads with a zero timeout until nothing is left and concatenates the messages. It consumes
    // them, so a second call returns only what arrived since the first.
    std::vector<uint8_t> heard() {
        std::vector<uint8_t> bytes;
        while (auto message = listener->read(0ms)) {
            bytes.insert(bytes.end(), message->begin(), message->end());
        }
        return bytes;
    }

    // heard dereferences this, so it needs a successful listen first.
    std::unique_ptr<platform::NamedQueueReader> listener;
};

}  // namespace

// sms is on page 0 and battery on page 1, with no plus or task. Loading puts plus then task after
// sms on page 0, and close writes that back as four records.
TEST_F(FormMainTest, AFileWithoutPlusAndTaskGetsBothOnTheFirstPage) {
    write_page_file(file_of({{0, u"sms", u""}, {1, u"battery", u""}}));
    open();
    EXPECT_EQ(icon_kinds(), (std::vector<std::u16string>{u"sms", u"plus", u"task", u"battery"}));
    close();
    EXPECT_EQ(
        page_file(),
        file_of({{0, u"sms", u""}, {0, u"plus", u""}, {0, u"task", u""}, {1, u"battery", u""}}));
}

TEST_F(FormMainTest, WithoutAFileTheFirstPageHoldsTheDefaultIcons) {
    open();
    const std::vector<std::u16string> kinds = icon_kinds();
    const std::vector<std::u16string> first = {
        u"plus",    u"phone", u"sms",    u"task",     u"email",          u"battery",
        u"profile", u"clock", u"memory", u"operator", u"bluetoothstatus"};
    // More icons may follow the defaults, so only the first eleven are compared, in order.
    ASSERT_GE(kinds.size(), first.size());
    EXPECT_EQ(std::vector<std::u16string>(kinds.begin(), kinds.begin() + first.size()), first);
    EXPECT_FALSE(page_file().empty()) << "written at the end of the load";
}

TEST_F(FormMainTest, ADamagedFileIsKeptUntilTheUserChangesThePages) {
    const std::string whole = file_of({{0, u"plus", u""}, {0, u"task", u""}, {0, u"sms", u""}});
    // Dropping the last three bytes loses the third record (sms) while plus and task still load.
    const std::string cut = whole.substr(0, whole.size() - 3);
    write_page_file(cut);
    open();
    EXPECT_EQ(icon_kinds(), (std::vector<std::u16string>{u"plus", u"task"}));
    // An Up press and a close are no change to the pages: the saved bytes are still the cut file.
    key(KeyCode::Up, true);
    close();
    EXPECT_EQ(page_file(), cut) << "loads and saves without a change";

    open();
    ShellEvent chosen;
    chosen.url_chosen = true;
    chosen.path = u"http://example.org";
    chosen.name = u"Example";
    // A chosen url adds an icon, a real change, so close rewrites the whole file. The url record
    // joins the path and the name with five bars.
    store->notify(chosen);
    close();
    EXPECT_EQ(page_file(), file_of({{0, u"plus", u""},
                                    {0, u"task", u""},
                                    {0, u"url", u"http://example.org|||||Example"}}));
}

TEST_F(FormMainTest, APageBeyondTheLimitLandsOnTheLastPage) {
    // A record on page 100000 is clamped: the form has ten pages, and sms sits alone on the last,
    // index 9.
    write_page_file(file_of({{0, u"plus", u""}, {0, u"task", u""}, {100000, u"sms", u""}}));
    open();
    EXPECT_EQ(form->pages()->page_count(), 10);
    EXPECT_EQ(form->pages()->icon_count(9), 1);
}

// Only Right released keeps edit mode. Up pressed and Left pressed leave it and save.
TEST_F(FormMainTest, KeysOtherThanReleasedLeftOrRightLeaveEditModeAndSave) {
    struct Case {
        const char* name;
        KeyCode code;
        bool down;
        bool leaves;
    } cases[] = {
        {"Up pressed", KeyCode::Up, true, true},
        {"Left pressed", KeyCode::Left, true, true},
        {"Right released", KeyCode::Right, false, false},
    };
    open();
    for (const Case& c : cases) {
        enter_edit_mode();
        // Emptying pages.db means an empty page_file() afterwards shows the key caused no save.
        device_.write_file(std::string(kFolder) + "pages.db", "");
        key(c.code, c.down);
        EXPECT_EQ(form->pages()->is_drag_mode(), !c.leaves) << c.name;
        EXPECT_EQ(page_file().empty(), !c.leaves) << c.name << ": saved";
        // Leaves edit mode whether or not the key did, so the next case's enter_edit_mode starts
        // from normal mode.
        form->pages()->stop_drag_mode();
    }
}

// An icon still under the finger when the program ends is dropped where it
// hovers, not lost from the page file.
TEST_F(FormMainTest, AnIconLiftedAtExitIsKept) {
    write_page_file(file_of({{0, u"sms", u""}, {0, u"battery", u""}}));
    open();
    const PageItem* icon = form->pages()->icon_at(0, 0);
    ASSERT_NE(icon, nullptr);
    PointerEvent press{icon->x + icon->width / 2, icon->y + icon->height / 2};
    press.pressed = true;
    app().on_pointer_button(press);
    // The finger stays down: close comes while the icon is still lifted.
    run_for(700);
    ASSERT_TRUE(form->pages()->is_drag_mode());
    close();
    open();
    std::vector<std::u16string> kinds = icon_kinds();
    // Sorted because the drop may reorder the icons; only that none is lost is checked. plus and
    // task are present because loading adds them to the first page.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::u16string>{u"battery", u"plus", u"sms", u"task"}));
}

// A drop in edit mode is in the page file at once, before edit mode or the
// program ends.
TEST_F(FormMainTest, AnIconDroppedInEditModeIsSavedAtOnce) {
    write_page_file(file_of({{0, u"sms", u""}, {0, u"battery", u""}}));
    open();
    const std::string before = page_file();
    // The first and the fourth cell of the first row of four.
    const Node& pages = *form->pages();
    // With four columns, width / 8 and width * 7 / 8 are the centres of the first and fourth
    // cells. At a width of 480 they are 60 and 420. height / 8 is the middle of the top quarter.
    const int row_middle = pages.y + pages.height / 8;
    PointerEvent event{pages.x + pages.width / 8, row_middle};
    event.pressed = true;
    app().on_pointer_button(event);
    run_for(700);
    ASSERT_NE(form->pages()->dragged_icon(), nullptr);
    const Point start{event.x, event.y};
    const Point end{pages.x + pages.width * 7 / 8, row_middle};
    // Ten moves, each a tenth of the way and 20 ms apart. With integer division, step 10 lands
    // exactly on end.
    for (int step = 1; step <= 10; ++step) {
        event.x = start.x + (end.x - start.x) * step / 10;
        event.y = start.y + (end.y - start.y) * step / 10;
        app().on_pointer_move(event);
        run_for(20);
    }
    event.pressed = false;
    app().on_pointer_button(event);
    run_for(50);
    // The icon is no longer held but edit mode stays open, so the changed file can only come from
    // the drop itself.
    ASSERT_EQ(form->pages()->dragged_icon(), nullptr);
    ASSERT_TRUE(form->pages()->is_drag_mode());
    // Built from the icons in their shown order, all on page 0, so it matches only if the save
    // follows the drop's order.
    std::vector<PageRecord> shown;
    for (const std::u16string& kind : icon_kinds()) {
        shown.push_back({0, kind, u""});
    }
    EXPECT_NE(page_file(), before);
    EXPECT_EQ(page_file(), file_of(shown));
}

// The home screen's five-second tick makes every status icon read its state
// again; only an icon whose state changed marks itself for drawing, so a
// tick that finds nothing new draws no frame at all.
TEST_F(FormMainTest, AStatusTickThatFindsNothingNewDrawsNothing) {
    write_page_file(file_of({{0, u"sms", u""}, {0, u"battery", u""}}));
    open();
    // Lets the opening frames settle before the count is taken.
    run_for(500);
    const int settled = screen().frames_presented();
    // 5100 ms covers one five-second tick with a margin.
    run_for(5100);
    EXPECT_EQ(screen().frames_presented(), settled) << "a tick without a change";

    // A new battery value gives the next tick a change to draw.
    ASSERT_TRUE(platform::write_device_dword(u"BatteryLife", 15));
    run_for(5100);
    EXPECT_GT(screen().frames_presented(), settled) << "the battery's level changed";
}

TEST_F(FormMainTest, TheKnobStaysRightOfRestAndSlidesBackTenPixelsAFrame) {
    open();
    // Shows the lock panel with the knob at rest.
    form->set_lock(true);
    ASSERT_TRUE(form->lock_panel()->visible);
    const int rest = form->knob_rest();
    // The knob never goes left of rest: -30 leaves it there.
    drag_knob(-30);
    EXPECT_EQ(form->knob_position(), rest) << "left of rest";
    drag_knob(35);
    EXPECT_EQ(form->knob_position(), rest + 35);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        run_for(10);
        frames.push_back(form->knob_position() - rest);
    }
    // From 35 each 10 ms frame slides back 10: 25, 15, 5, then 0 rather than -5, since it stops at
    // rest. A 35-pixel drag does not unlock, so the panel stays.
    EXPECT_EQ(frames, (std::vector<int>{25, 15, 5, 0, 0}));
    EXPECT_TRUE(form->lock_panel()->visible);
}

// The lock's bands hide the page beneath them: over the first page's icons
// and labels a band shows exactly what it shows over the bare wallpaper, so
// that the time, the date and the slider's text read clean, in both skins.
TEST_F(FormMainTest, TheLockBandsHideThePageBeneath) {
    // The bands' rounded ends (18 units, 36 pixels) blend with what lies
    // beneath; only their straight middle is compared.
    constexpr int kRoundedEnd = 40;
    for (const char16_t* skin : {u"default", u"light"}) {
        SCOPED_TRACE(platform::utf16_to_utf8(skin));
        open(skin);
        form->set_lock(true);
        run_for(500);
        // The frame with the first page's icons under the bands.
        const std::vector<uint16_t> over_icons = pixels_of(screen().last_frame());
        // The same frame without the pages, drawn before the clock moves on.
        form->pages()->set_visible(false);
        drain();
        // Draws a frame now, after drain, so it differs from the previous one only by the hidden
        // pages.
        game().frame(false);
        const std::vector<uint16_t> over_wallpaper = pixels_of(screen().last_frame());
        const int stride = screen().last_frame().width;
        for (const char16_t* id : {u"clock_band", u"slider_band"}) {
            const Node* band = form->lock_panel()->find_child(id);
            ASSERT_NE(band, nullptr);
            int differing = 0;
            for (int y = band->y; y < band->y + band->height; ++y) {
                for (int x = band->x + kRoundedEnd; x < band->x + band->width - kRoundedEnd; ++x) {
                    // Row-major index: stride is the frame's width in pixels.
                    const size_t at = static_cast<size_t>(y * stride + x);
                    // Counts pixels that differ between the two frames; any count above zero means
                    // the page shows through a band.
                    differing += over_icons[at] != over_wallpaper[at];
                }
            }
            EXPECT_EQ(differing, 0) << platform::utf16_to_utf8(id);
        }
        close();
    }
}

// On a turned screen, in both skins: the wallpaper runs on across the
// upright screen's width without a seam where a narrower picture would
// start again, and the page dots show below the icons, whose labels end
// above the dots' panel.
TEST_F(FormMainTest, TurnedTheWallpaperHasNoSeamAndThePageDotsShowBelowTheLabels) {
    // Turns the display, then lets the app pick up the new resolution and full-screen state before
    // any skin opens.
    ASSERT_TRUE(platform::change_display_orientation(1));
    app().ResolutionChanged();
    app().set_fullscreen(get_screen_info().orientation);
    for (const char16_t* skin : {u"default", u"light"}) {
        SCOPED_TRACE(platform::utf16_to_utf8(skin));
        open(skin);
        run_for(500);
        MultiIcon& pages = *form->pages();
        const Node* panel = pages.find_child(u"bottom_panel");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->effectively_visible()) << "the page dots";
        EXPECT_LE(panel->y + panel->height, 480);
        for (int i = 0; i < pages.icon_count(0); ++i) {
            const PageItem* icon = pages.icon_at(0, i);
            const Node* label = icon ? icon->find_child(u"text") : nullptr;
            // Only visible labels are checked; an icon without a text child, or with it hidden, is
            // skipped.
            if (label && label->effectively_visible()) {
                EXPECT_LE(label->y + label->height, panel->y) << "icon " << i;
            }
        }

        // The wallpaper alone: across x = 480 it changes no more than a
        // gradient does from one column to the next.
        pages.set_visible(false);
        drain();
        game().frame(false);
        const platform::Surface& frame = screen().last_frame();
        ASSERT_EQ(frame.width, 640);
        // Splits a 5-6-5 pixel into red, green and blue. For example, 0xFFFF gives 31, 63 and 31.
        const auto channels = [](uint16_t pixel) {
            return std::array<int, 3>{pixel >> 11, (pixel >> 5) & 63, pixel & 31};
        };
        int jumps = 0;
        for (int y = 0; y < frame.height; ++y) {
            const auto left = channels(frame.row(y)[479]);
            const auto right = channels(frame.row(y)[480]);
            for (size_t c = 0; c < 3; ++c) {
                // A step of more than 2 in any channel between columns 479 and 480 counts as one
                // jump; a row can add up to three.
                jumps += std::abs(left[c] - right[c]) > 2 ? 1 : 0;
            }
        }
        EXPECT_EQ(jumps, 0) << "a seam at x = 480";
        close();
    }
}

TEST_F(FormMainTest, LockingAndUnlockingTellTheQueue) {
    listen();
    ASSERT_TRUE(listener);
    open();
    // Locking shows the panel and disables the pages beneath it.
    form->set_lock(true);
    EXPECT_TRUE(form->lock_panel()->visible);
    EXPECT_FALSE(form->pages()->effectively_enabled());
    // Far past the end of the slide, so the knob reaches the end and unlocks.
    drag_knob(10000);
    EXPECT_FALSE(form->lock_panel()->visible) << "dragged to the end";
    EXPECT_TRUE(form->pages()->effectively_enabled());
    // One byte from locking, then one from unlocking, in that order.
    EXPECT_EQ(heard(), (std::vector<uint8_t>{16, 17}));
}

TEST_F(FormMainTest, WithTheLockFeatureOffTheQueueStillHearsOfLockAndLockup) {
    listen();
    ASSERT_TRUE(listener);
    open();
    // LockScreen is checked by default (see the options test), so running it turns the lock
    // feature off.
    fill(u"LockScreen");
    ASSERT_FALSE(form->lock_enabled());
    form->set_lock(true);
    EXPECT_FALSE(form->lock_panel()->visible);
    EXPECT_TRUE(form->pages()->effectively_enabled());
    // Even with no panel shown, locking still sends its byte.
    EXPECT_EQ(heard(), std::vector<uint8_t>{16});
    ShellEvent lockup;
    lockup.lock_status_update = true;
    // A lock status update sends the next byte. Because heard consumed the first, only this byte
    // is read.
    store->notify(lockup);
    EXPECT_EQ(heard(), std::vector<uint8_t>{17});
    close();
    // Starts at 1 so that a read leaving it untouched cannot pass.
    uint32_t saved = 1;
    EXPECT_TRUE(registry_read_dword(FormMain::kSettingsKey, u"Lock", saved));
    EXPECT_EQ(saved, 0u);
}

TEST_F(FormMainTest, LockingInEditModeLeavesItAndShowsTheFirstPage) {
    open();
    enter_edit_mode();
    // Moves to page 1 while in edit mode, with 500 ms for the change to finish.
    form->pages()->set_page(1);
    run_for(500);
    form->set_lock(true);
    run_for(500);
    EXPECT_FALSE(form->pages()->is_drag_mode());
    // Locking left edit mode and went back to page 0.
    EXPECT_EQ(form->pages()->current_page(), 0);
}

TEST_F(FormMainTest, TheOptionsShowTheLockAndWindowModes) {
    open();
    std::vector<MenuItem> options = fill(u"Options");
    ASSERT_TRUE(find(options, u"LockScreen") && find(options, u"WindowedMode"));
    EXPECT_TRUE(find(options, u"LockScreen")->checked);
    // Here checked means full screen, so running the entry switches to a window and clears the
    // check.
    EXPECT_TRUE(find(options, u"WindowedMode")->checked) << "full screen";
    fill(u"WindowedMode");
    EXPECT_TRUE(app().is_windowed());
    options = fill(u"Options");
    EXPECT_FALSE(find(options, u"WindowedMode")->checked);
}

TEST_F(FormMainTest, ChoosingASkinCopiesItToTheWeatherProgram) {
    open();
    // The entry names the light skin. Choosing it reloads the form and also writes the skin's name
    // under the weather program's key.
    fill(u"Skin#light");
    run_for(50);
    WString skin;
    EXPECT_TRUE(registry_read_string(FormMain::kWeatherKey, u"Skin", skin));
    EXPECT_EQ(skin, u"light");
    EXPECT_TRUE(form->pages()->icon_count(0) > 0) << "the pages came back after the reload";
}

// A language without a page's text shows the key itself there.
TEST_F(FormMainTest, ATourTextMissingFromTheLanguageShowsItsKey) {
    open();
    // The language has only GESTURE_TEXT_3, so page 0's key has no text and page 1's reads Close.
    device_.write_file("Temp/partial.lng", "GESTURE_TEXT_3=Close\n");
    ASSERT_TRUE(properties.load(u"\\Temp\\partial.lng"));
    form->show_tour(true);
    run_for(50);
    std::unique_ptr<ListItem> first;
    std::unique_ptr<ListItem> second;
    // Builds the list row for an index into a fresh pointer. Rows 0 and 1 use keys 0 and 3, the
    // order listed in the next test.
    form->tour().create_item(first, form->tour().list(), 0);
    form->tour().create_item(second, form->tour().list(), 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(dynamic_cast<const Text&>(*first->find_child(u"text")).text, u"GESTURE_TEXT_0");
    EXPECT_EQ(dynamic_cast<const Text&>(*second->find_child(u"text")).text, u"Close");
}

TEST_F(FormMainTest, TheTourShowsItsFourPagesAndLeadsToTheHomeScreen) {
    open();
    form->show_tour(true);
    run_for(50);
    ASSERT_TRUE(form->tour_shown());
    ASSERT_EQ(form->tour().list()->count(), FormFirst::kPageCount);
    // Run, close, tip, menu: their texts are 0, 3, 1 and 2.
    const std::pair<const char16_t*, const char16_t*> pages[] = {
        {u"text", u"GESTURE_TEXT_0"},
        {u"text", u"GESTURE_TEXT_3"},
        {u"text", u"GESTURE_TEXT_1"},
        {u"text1", u"GESTURE_TEXT_2_1"},
    };
    // Runs one index past kPageCount to check that no row is built there.
    for (int i = 0; i <= FormFirst::kPageCount; ++i) {
        std::unique_ptr<ListItem> row;
        form->tour().create_item(row, form->tour().list(), i);
        if (i == FormFirst::kPageCount) {
            EXPECT_EQ(row, nullptr) << "no fifth page";
            break;
        }
        ASSERT_NE(row, nullptr) << i;
        const auto* text = dynamic_cast<const Text*>(row->find_child(pages[i].first));
        ASSERT_NE(text, nullptr) << i;
        EXPECT_EQ(text->text, properties.translate(pages[i].second)) << i;
        // The default English language translates every key, so a translated text never equals its
        // key.
        EXPECT_NE(text->text, pages[i].second) << i << ": English has the text";
    }
    // Pressing run closes the tour and leaves the home form on top.
    form->tour().on_click(form->tour().run_button(), ClickEvent{});
    run_for(50);
    EXPECT_FALSE(form->tour_shown());
    EXPECT_EQ(app().top_form(), form.get());
}

// The tour on a new phone, upright and turned: while its pages go on below
// the list's foot a sign says so, and the finger scrolls the third page,
// the tip, whole into view; at the end of the pages the sign goes.
TEST_F(FormMainTest, TheToursSignShowsThatItScrollsAndTheTipCanBeScrolledIntoView) {
    // 0 is upright and 1 is turned; the display changes before each open.
    for (const int turns : {0, 1}) {
        SCOPED_TRACE(turns ? "turned" : "upright");
        ASSERT_TRUE(platform::change_display_orientation(turns));
        app().ResolutionChanged();
        app().set_fullscreen(get_screen_info().orientation);
        open();
        form->show_tour(true);
        run_for(500);
        FormFirst& tour = form->tour();
        VList& list = *tour.list();
        ASSERT_NE(tour.more_sign(), nullptr);
        EXPECT_TRUE(tour.more_sign()->effectively_visible()) << "the pages go on below";

        // Slow strokes up the list, a little at a time.
        // Rows are laid out from 0 and drawn one below the other from the
        // list's scrolled top.
        const auto tip_whole = [&] {
            // Rows are stacked from the list's top plus its scroll position, each converted with
            // VListState::whole. The tip (index 2) counts only when its full height lies inside
            // the list. If row 2 is not among the rows, the lambda reports false.
            int top = VListState::whole(list.y + list.scroll_position());
            for (const auto& row : list.rows()) {
                if (row.node->index == 2) {
                    return top >= list.y && top + row.node->height <= list.y + list.height;
                }
                top += VListState::whole(row.shown_height);
            }
            return false;
        };
        bool seen = tip_whole();
        // Pointer events carry explicit times; the clock starts at 100000 and only grows, so each
        // event is later than the last.
        int time_ms = 100000;
        // Strokes until the tip was seen whole, and a few more to the end.
        for (int stroke = 0, after = 0; stroke < 20 && after < 4; ++stroke, after += seen) {
            // Each stroke starts 40 px below the list's middle and moves up 80 px in eight 10 px
            // steps over 400 ms, then rests 200 ms before lifting.
            Point at{list.x + list.width / 2, list.y + list.height / 2 + 40};
            app().on_pointer_button(PointerEvent{at.x, at.y, time_ms, 0, true, false});
            for (int i = 0; i < 8; ++i) {
                time_ms += 50;
                at.y -= 10;
                app().on_pointer_move(PointerEvent{at.x, at.y, time_ms, 0, false, false});
            }
            time_ms += 200;
            app().on_pointer_button(PointerEvent{at.x, at.y, time_ms, 0, false, false});
            // 1500 ms lets the scroll settle; the timestamps advance by the same amount.
            run_for(1500);
            time_ms += 1500;
            seen = seen || tip_whole();
        }
        EXPECT_TRUE(seen) << "the tip, whole in the list's view";
        // By now the list is at its end, so the sign has gone.
        EXPECT_FALSE(tour.more_sign()->effectively_visible()) << "the end of the pages";
        form->show_tour(false);
        close();
    }
}

}  // namespace panemo
