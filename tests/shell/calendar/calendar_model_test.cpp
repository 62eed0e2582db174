#include "shell/calendar/CalendarModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/pim/CalendarEventStore.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/pim/PimWatcher.h"
#include "framework/platform/text/Unicode.h"
#include "tests/support/PimItems.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TestFiles.h"

namespace panemo {

using platform::PimValue;

namespace {

constexpr int64_t kMinute = DateTime::ticks_per_minute;
constexpr intptr_t kCalendar = platform::kCalendarFolder;

DateTime plus_minutes(DateTime t, int64_t minutes) {
    return DateTime(t.ticks() + minutes * kMinute);
}

std::vector<PimValue> single(const WString& subject, DateTime start, DateTime end,
                             bool all_day = false) {
    return {{platform::kEventSubject, 0, 0, subject},
            pim_number(platform::kEventStartTime, start.ticks()),
            pim_number(platform::kEventEndTime, end.ticks()),
            pim_number(platform::kEventAllDay, all_day ? 1 : 0),
            pim_number(0x10400013, DateTime::minutes_between(end, start))};
}

// Every day at the time of day of start, for an hour, without end.
std::vector<PimValue> daily(const WString& subject, DateTime start) {
    std::vector<PimValue> values = single(subject, start, plus_minutes(start, 60));
    const int64_t midnight = start.ticks() / DateTime::ticks_per_day * DateTime::ticks_per_day;
    values.insert(values.end(), {pim_number(0x0022000B, 1), pim_number(0x10300013, 0),
                                 pim_number(0x10310040, midnight), pim_number(0x1035000B, 1),
                                 pim_number(0x10370013, 1), pim_number(0x103B0013, 60)});
    return values;
}

// The log's text after its byte-order mark.
std::string log_text(std::u16string_view text) {
    return utf16_file(text).substr(2);
}

// The model over the appointments of a fresh device, at a now of whole
// minutes (as the store keeps times) taken from the clock, since the model
// computes its first occurrences at the clock's time.
class CalendarModelTest : public ProgramLogTest {
protected:
    uint32_t add(const std::vector<PimValue>& values) { return add_event(values); }

    // The occurrences listed at a time, as (subject, start, end, all day).
    std::vector<EventOccurrence> listed(CalendarModel& model, DateTime at) {
        std::vector<EventOccurrence> out{{}};
        model.upcoming(out, at);
        return out;
    }

    const DateTime now_{DateTime::now().ticks() / kMinute * kMinute};
};

void expect_listed(const std::vector<EventOccurrence>& listed,
                   const std::vector<EventOccurrence>& expected) {
    ASSERT_EQ(listed.size(), expected.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].subject, expected[i].subject) << i;
        EXPECT_EQ(listed[i].start, expected[i].start) << i;
        EXPECT_EQ(listed[i].end, expected[i].end) << i;
        EXPECT_EQ(listed[i].all_day, expected[i].all_day) << i;
    }
}

}  // namespace

// The window runs from now to the end of the day after tomorrow: what has
// ended is out, what is in progress is in, a start at 23:59:59 two days on is
// out and one a minute before it in.
TEST_F(CalendarModelTest, CountsAndListsTheOccurrencesUntilTheDayAfterTomorrowEnds) {
    DateTimeFields last = plus_minutes(now_, 2 * 24 * 60).to_fields();
    last.hour = 23;
    last.minute = 59;
    last.seconds = 59;
    const DateTime limit = DateTime::from_fields(last);
    const DateTime edge = DateTime(limit.ticks() - kMinute);
    add(single(u"gone", plus_minutes(now_, -61), plus_minutes(now_, -1)));
    add(single(u"running", plus_minutes(now_, -30), plus_minutes(now_, 30)));
    add(single(u"later", plus_minutes(now_, 60), plus_minutes(now_, 90), true));
    add(single(u"beyond", limit, plus_minutes(limit, 30)));
    add(single(u"edge", edge, plus_minutes(edge, 30)));
    CalendarModel model;
    ASSERT_EQ(model.events().size(), 5u);
    EXPECT_EQ(model.upcoming_count(now_), 3);
    expect_listed(listed(model, now_),
                  {{plus_minutes(now_, -30), plus_minutes(now_, 30), u"running", false},
                   {plus_minutes(now_, 60), plus_minutes(now_, 90), u"later", true},
                   {edge, plus_minutes(edge, 30), u"edge", false}});
}

// An occurrence that is over gives way to the appointment's next one when the
// model is asked; an appointment without one stays without.
TEST_F(CalendarModelTest, AnOccurrenceThatIsOverGivesWayToTheNext) {
    const DateTime start = plus_minutes(now_, 60);
    add(daily(u"walk", start));
    add(single(u"once", start, plus_minutes(start, 60)));
    CalendarModel model;
    EXPECT_EQ(model.upcoming_count(now_), 2);
    const DateTime later = plus_minutes(now_, 5 * 24 * 60);
    const DateTime next = plus_minutes(start, 5 * 24 * 60);
    EXPECT_EQ(model.upcoming_count(later), 1);
    expect_listed(listed(model, later), {{next, plus_minutes(next, 60), u"walk", false}});
    // What was found is kept: back at the first time, the daily one's next
    // occurrence lies beyond the window and the single one has none.
    EXPECT_EQ(model.upcoming_count(now_), 0);
}

// Added, changed and removed appointments reach the model as the main window
// passes the store's messages on; another store's and unknown oids change
// nothing.
TEST_F(CalendarModelTest, FollowsTheStoresChanges) {
    const DateTime soon = plus_minutes(now_, 60);
    const uint32_t first = add(single(u"first", soon, plus_minutes(soon, 30)));
    CalendarModel model;
    const uint32_t oid = add(single(u"added", soon, plus_minutes(soon, 30), true));
    model.store().on_window_message(platform::kPimItemCreated, oid, kCalendar);
    EXPECT_EQ(model.upcoming_count(now_), 2);
    // Creations the model holds already (the load read the first while its
    // message was still queued) are held once.
    model.store().on_window_message(platform::kPimItemCreated, first, kCalendar);
    model.store().on_window_message(platform::kPimItemCreated, oid, kCalendar);
    ASSERT_EQ(model.events().size(), 2u);
    EXPECT_EQ(model.upcoming_count(now_), 2);

    // Moved past the window, its subject cleared.
    const DateTime moved = plus_minutes(now_, 4 * 24 * 60);
    const PimValue changes[] = {
        pim_number(platform::kEventStartTime, moved.ticks()),
        pim_number(platform::kEventEndTime, plus_minutes(moved, 30).ticks()),
        {platform::kEventSubject, platform::kPropertyNotFound, 0, {}}};
    ASSERT_TRUE(platform::PimStore::current()->change(oid, changes));
    model.store().on_window_message(platform::kPimItemChangedRemote, oid, kCalendar);
    ASSERT_EQ(model.events().size(), 2u);
    EXPECT_EQ(model.events()[1].subject, u"");
    EXPECT_EQ(model.next_occurrence(1).first, moved);
    EXPECT_EQ(model.upcoming_count(now_), 1);

    CalendarEventStore other(&model);
    other.on_window_message(platform::kPimItemDeleted, oid, kCalendar);
    other.on_window_message(platform::kPimItemCreated, oid, kCalendar);
    model.store().on_window_message(platform::kPimItemChanged, oid + 100, kCalendar);
    model.store().on_window_message(platform::kPimItemDeleted, oid + 100, kCalendar);
    EXPECT_EQ(model.events().size(), 2u);

    ASSERT_TRUE(platform::PimStore::current()->remove(oid));
    model.store().on_window_message(platform::kPimItemDeleted, oid, kCalendar);
    ASSERT_EQ(model.events().size(), 1u);
    EXPECT_EQ(model.events()[0].subject, u"first");
    expect_listed(listed(model, now_), {{soon, plus_minutes(soon, 30), u"first", false}});
}

TEST_F(CalendarModelTest, LogsTheLoadAndEveryChange) {
    set_log(1);
    CalendarModel model;
    const uint32_t oid = add(single(u"a", now_, plus_minutes(now_, 5)));
    model.store().on_window_message(platform::kPimItemCreated, oid, kCalendar);
    model.store().on_window_message(platform::kPimItemChanged, oid, kCalendar);
    model.store().on_window_message(platform::kPimItemDeleted, oid, kCalendar);
    const std::string log = log_file();
    const std::string load = utf16_file(u"load calendar events time: ");
    EXPECT_EQ(log.substr(0, load.size()), load);
    const std::u16string id = platform::utf8_to_utf16(std::to_string(oid));
    const std::string changes = log_text(
        u"\non_calendar_event_added for id: " + id + u"\non_calendar_event_changed for id: " + id +
        u"\nwindow_proc calendar event remove\non_calendar_event_removed for id: " + id + u"\n");
    ASSERT_GE(log.size(), changes.size());
    EXPECT_EQ(log.substr(log.size() - changes.size()), changes);
}

}  // namespace panemo
