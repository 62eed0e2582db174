#include "shell/calendar/FormCalendar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "shell/app/ZoomAnimation.h"
#include "tests/shell/home/HomeScreenFixture.h"
#include "tests/support/PimItems.h"
#include "tests/support/ReboundRows.h"
#include "tests/support/TestSurfaces.h"

namespace panemo {

namespace {

constexpr int64_t kMinuteTicks = DateTime::ticks_per_minute;
constexpr int64_t kHourTicks = DateTime::ticks_per_hour;
constexpr int64_t kDayTicks = DateTime::ticks_per_day;

// What the screen is tested at: 22:00 on the day after the clock's today,
// so that every appointment of a test still lies ahead of the clock when the
// model reads it, whatever the time the test runs at.
DateTime test_midnight() {
    DateTimeFields fields = DateTime::now().to_fields();
    fields.hour = 0;
    fields.minute = 0;
    fields.seconds = 0;
    return DateTime(DateTime::from_fields(fields).ticks() + kDayTicks);
}

// The home screen with its calendar, over the appointments a test puts on
// the device before the store reads them, and no others.
class CalendarScreenTest : public HomeScreenTest {
protected:
    // Without the appointments the device tool puts on a new device.
    void SetUp() override {
        HomeScreenTest::SetUp();
        platform::PimStore* pim = platform::PimStore::current();
        ASSERT_NE(pim, nullptr);
        while (const uint32_t oid = pim->item_oid(platform::kCalendarFolder, 1)) {
            ASSERT_TRUE(pim->remove(oid));
        }
    }

    // day 0 is the screen's today, 1 tomorrow, ...
    DateTime at(int day, int hour, int minute = 0) const {
        return DateTime(midnight_.ticks() + day * kDayTicks + hour * kHourTicks +
                        minute * kMinuteTicks);
    }

    void add(const WString& subject, DateTime start, DateTime end, bool all_day = false) {
        ASSERT_NE(add_event({pim_text(platform::kEventSubject, subject),
                             pim_number(platform::kEventStartTime, start.ticks()),
                             pim_number(platform::kEventEndTime, end.ticks()),
                             pim_number(platform::kEventAllDay, all_day ? 1 : 0)}),
                  0u);
    }

    FormCalendar& calendar() { return form->calendar(); }

    // Opens the calendar as a tap on its icon does, and lets the zoom end.
    void show() {
        calendar().show(Point{40, 60}, now_);
        run_for(1500);
    }
    bool on_screen() { return app().top_form() == &calendar(); }

    using HomeScreenTest::tap;
    void tap(const Node& node) { tap({node.x + node.width / 2, node.y + node.height / 2}); }
    // The middle of a row on the screen; the row must be in view.
    void tap_row(int index) {
        VList& list = *calendar().list();
        ListItem* row = list.item_at(index);
        ASSERT_NE(row, nullptr) << index;
        double top = 0;
        double height = 0;
        // Occurrence rows are placed by the list's highlight geometry; a
        // caption sits right above the row that follows it.
        if (row->selectable) {
            ASSERT_TRUE(list.position_of(index, top, height));
        } else {
            ASSERT_TRUE(list.position_of(index + 1, top, height));
            top -= row->height;
        }
        tap({list.x + list.width / 2, static_cast<int>(top) + row->height / 2});
    }

    // The programs the shell started since the last call.
    std::vector<std::string> started() {
        std::vector<std::string> lines;
        const std::filesystem::path path = device_.root() / "journal.log";
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            const std::string text = line.substr(line.find(' ', line.find(' ') + 1) + 1);
            if (text.starts_with("start ")) {
                lines.push_back(text);
            }
        }
        in.close();
        std::filesystem::remove(path);
        return lines;
    }
    static std::string calendar_started(const WString& parameters) {
        return "start \\Windows\\poutlook.exe " + platform::utf16_to_utf8(parameters);
    }

    // A row as the list would build it: its texts ("time" empty for a
    // caption).
    struct RowText {
        std::u16string time;
        std::u16string subject;
    };
    RowText row_text(int index) {
        std::unique_ptr<ListItem> row;
        calendar().create_item(row, calendar().list(), index);
        if (!row) {
            return {u"<none>", u""};
        }
        Text* subject = dynamic_cast<Text*>(row->find_child(u"subject"));
        Text* time = dynamic_cast<Text*>(row->find_child(u"time"));
        return {time ? time->text : u"", subject ? subject->text : u""};
    }

    const DateTime midnight_ = test_midnight();
    const DateTime now_ = at(0, 22);
};

}  // namespace

// Each occurrence is listed once, sorted by start, under the caption of the
// first of the three days it still runs on; one that ends exactly now has
// none of them and goes without a caption.
TEST_F(CalendarScreenTest, ListsTheOccurrencesUnderTheirDays) {
    add(u"day after", at(2, 0), at(3, 0), true);
    add(u"over midnight", at(0, 23), at(1, 1));
    add(u"ends now", at(0, 21), now_);
    add(u"tomorrow", at(1, 10), at(1, 11, 30));
    add(u"overnight tomorrow", at(1, 20), at(2, 8));
    add(u"later", at(5, 9), at(5, 10));
    open();
    show();
    ASSERT_TRUE(calendar().shown());
    EXPECT_TRUE(on_screen());

    const auto& occurrences = calendar().occurrences();
    std::vector<std::u16string> listed;
    for (const int32_t entry : calendar().order()) {
        listed.push_back(entry < 0 ? u"caption " + std::u16string(1, u'0' - entry)
                                   : occurrences[static_cast<size_t>(entry)].subject);
    }
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"ends now", u"caption 1", u"over midnight",
                                                   u"caption 2", u"tomorrow", u"overnight tomorrow",
                                                   u"caption 3", u"day after"}));
    EXPECT_EQ(calendar().list()->count(), static_cast<int>(listed.size()));
}

// What each row shows: the captions' day names; the times of an occurrence
// within a day, or the words for all day and for several days.
TEST_F(CalendarScreenTest, RowsShowTheDayAndWhenTheOccurrenceTakesPlace) {
    add(u"Dentist", at(0, 23), at(0, 23, 45));
    add(u"Holiday", at(1, 0), at(2, 0), true);
    add(u"Night train", at(1, 21), at(2, 7));
    add(u"Late call", at(0, 23, 50), at(1, 0, 10));
    open();
    show();
    const std::u16string dentist = at(0, 23).format_time() + u"-" + at(0, 23, 45).format_time();
    const struct {
        std::u16string time;
        std::u16string subject;
    } rows[] = {
        {u"", u"Today"},    {dentist, u"Dentist"},    {u"Several days", u"Late call"},
        {u"", u"Tomorrow"}, {u"All day", u"Holiday"}, {u"Several days", u"Night train"},
    };
    ASSERT_EQ(calendar().order().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const RowText shown = row_text(static_cast<int>(i));
        EXPECT_EQ(shown.time, rows[i].time);
        EXPECT_EQ(shown.subject, rows[i].subject);
    }
    EXPECT_EQ(row_text(static_cast<int>(std::size(rows))).time, u"<none>");
}

TEST(CalendarDateText, IsTheYearThenTheMonthAndDayInTwoDigits) {
    const struct {
        uint16_t year, month, day;
        const char16_t* text;
    } cases[] = {
        {2009, 1, 7, u"20090107"},
        {2026, 12, 31, u"20261231"},
        {1999, 10, 1, u"19991001"},
    };
    for (const auto& c : cases) {
        SystemTime date;
        date.year = c.year;
        date.month = c.month;
        date.day = c.day;
        date.hour = 23;
        EXPECT_EQ(FormCalendar::date_text(DateTime::from_system_time(date)), c.text);
    }
}

// The calendar button opens the phone's calendar on today, a row on the day
// its occurrence starts; either closes the screen. A caption opens nothing.
// Rows the list keeps and binds to other occurrences or days show only
// their new time and subject.
TEST_F(CalendarScreenTest, RowsBoundAgainShowOnlyTheirNewOccurrence) {
    for (int i = 0; i < 36; ++i) {
        const int day = i / 12;
        const WString subject = (i % 2 ? u"Meeting " : u"A longer appointment ") +
                                platform::utf8_to_utf16(std::to_string(10 + i));
        if (i % 5 == 0) {
            add(subject, at(day, 0), at(day + 1, 0), true);
        } else {
            add(subject, at(day, 22, i), at(day, 23, i));
        }
    }
    open();
    show();
    RenderSurface frame(Size{480, 640});
    VList& list = *calendar().list();
    ASSERT_GT(list.count(), 30);
    const ReboundRows rows = ReboundRows::of(list, 0, list.count() / 2, [&] {
        run_for(500);
        app().paint(frame);
        return pixels_of(*frame.surface());
    });
    EXPECT_GT(rows.kept, 4u);
    EXPECT_TRUE(rows.rebound == rows.fresh);
}

TEST_F(CalendarScreenTest, TheButtonAndTheRowsOpenThePhonesCalendar) {
    add(u"Dentist", at(1, 9), at(1, 10));
    open();
    show();
    ASSERT_EQ(calendar().order(), (std::vector<int32_t>{FormCalendar::kTomorrow, 0}));
    started();

    tap_row(0);
    EXPECT_TRUE(started().empty());
    EXPECT_TRUE(calendar().shown());

    tap_row(1);
    EXPECT_EQ(started(), std::vector<std::string>{calendar_started(
                             u"calendar -va -d" + FormCalendar::date_text(at(1, 9)))});
    EXPECT_FALSE(calendar().shown());
    EXPECT_FALSE(on_screen());

    show();
    ASSERT_TRUE(on_screen());
    tap(*calendar().calendar_button());
    EXPECT_EQ(started(), std::vector<std::string>{calendar_started(
                             u"calendar -d" + FormCalendar::date_text(DateTime::now()))});
    EXPECT_FALSE(calendar().shown());
    EXPECT_FALSE(on_screen());
}

// Back and the lock both take the screen away without starting anything;
// the lock leaves a closed screen closed.
TEST_F(CalendarScreenTest, BackAndTheLockClose) {
    open();
    ShellEvent lock;
    lock.lock_engaged = true;
    for (const bool by_lock : {false, true}) {
        SCOPED_TRACE(by_lock ? "lock" : "back");
        show();
        ASSERT_TRUE(on_screen());
        if (by_lock) {
            store->notify(lock);
        } else {
            tap(*calendar().back_button());
        }
        run_for(1500);
        EXPECT_FALSE(calendar().shown());
        EXPECT_FALSE(on_screen());
        EXPECT_EQ(app().top_form(), form.get());
    }
    store->notify(lock);
    EXPECT_EQ(app().top_form(), form.get());
    EXPECT_TRUE(started().empty());
}

// The home screen opens it from the calendar icon's event, zooming from the
// tap.
TEST_F(CalendarScreenTest, OpensOnTheCalendarEventFromItsPoint) {
    const DateTime soon(DateTime::now().ticks() + kHourTicks);
    add(u"Dentist", soon, DateTime(soon.ticks() + kHourTicks));
    open();
    ShellEvent event;
    event.open_calendar = true;
    event.x = 30;
    event.y = 200;
    store->notify(event);
    EXPECT_TRUE(calendar().shown());
    const auto* zoom = dynamic_cast<const ZoomAnimation*>(calendar().visibility_animation());
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->centre(), (Point{30, 200}));
    run_for(1500);
    EXPECT_TRUE(on_screen());
    EXPECT_EQ(calendar().list()->count(), 2);
}

}  // namespace panemo
