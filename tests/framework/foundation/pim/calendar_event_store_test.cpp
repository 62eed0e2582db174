/*
 * Checks that CalendarEventStore reads events from the PIM store of a temporary device. load_event
 * fills a CalendarEvent field by field from an item's properties. load_all reads only the calendar
 * folder and reports progress every 25th item. on_window_message turns store messages into
 * listener calls, filtered by folder. The fixture builds the store on a recording listener, and
 * add places an item in the store through add_event.
 */
#include "framework/foundation/pim/CalendarEventStore.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/platform/pim/PimStore.h"
#include "tests/framework/foundation/pim/PimListeners.h"
#include "tests/support/PimItems.h"
#include "tests/support/TempDevice.h"

namespace foundation {

using platform::PimStore;
using platform::PimValue;

namespace {

constexpr uint32_t kSubject = 0x0020001F;
constexpr uint32_t kStart = 0x10420040;
constexpr uint32_t kEnd = 0x10430040;

// Whole days after a date.
DateTime operator+(DateTime date, int days) {
    return DateTime(date.ticks() + days * DateTime::ticks_per_day);
}

DateTime at(int year, int month, int day, int hour, int minute) {
    return DateTime::from_fields({year, month, day, hour, minute, 0});
}

class CalendarEventStoreTest : public ::testing::Test {
protected:
    uint32_t add(const std::vector<PimValue>& values) { return add_event(values); }

    TempDevice device_;
    RecordingEventListener listener_;
    CalendarEventStore store_{&listener_};
};

}  // namespace

// With the item not marked recurring, the expected event is a default one carrying only oid,
// subject, times and duration, so every recurrence field must come back at its default.
TEST_F(CalendarEventStoreTest, WithoutRecurrenceThePatternIsZero) {
    const DateTime start = at(2026, 3, 2, 14, 30);
    const DateTime end = at(2026, 3, 2, 15, 15);
    CalendarEvent event;
    event.oid = add({{kSubject, 0, 0, u"Dentist"},
                     pim_number(kStart, start.ticks()),
                     pim_number(kEnd, end.ticks()),
                     pim_number(0x10400013, 45),
                     pim_number(0x0022000B, 0)});
    ASSERT_TRUE(store_.load_event(event));
    CalendarEvent expected;
    expected.oid = event.oid;
    expected.subject = u"Dentist";
    expected.start = start;
    expected.end = end;
    expected.duration = 45;
    EXPECT_EQ(event, expected);
}

// Every property read lands in its own field; the two read but not kept
// change nothing.
TEST_F(CalendarEventStoreTest, EveryPropertyHasItsField) {
    const DateTime day = at(2026, 1, 5, 0, 0);
    const uint32_t oid = add({
        {kSubject, 0, 0, u"Team"},
        pim_number(0x00210013, 21),
        pim_number(0x0022000B, 1),
        pim_number(0x0028000B, 1),
        {0x0029001F, 0, 0, u"t29"},
        pim_number(0x002A0013, 42),
        pim_number(0x10400013, 60),
        {0x0041001F, 0, 0, u"t41"},
        pim_number(kStart, day.ticks() + 1),
        pim_number(kEnd, day.ticks() + 2),
        pim_number(0x0044000B, 1),
        pim_number(0x00450013, 45),
        pim_number(0x00460013, 46),
        pim_number(0x00500013, 50),
        {0x0051001F, 0, 0, u"t51"},
        pim_number(0x10300013, 1),
        pim_number(0x10310040, day.ticks()),
        pim_number(0x10320040, (day + 1).ticks()),
        pim_number(0x10330040, (day + 2).ticks()),
        pim_number(0x10340040, (day + 3).ticks()),
        pim_number(0x1035000B, 1),
        pim_number(0x10360013, 10),
        pim_number(0x10370013, 2),
        pim_number(0x10380013, 0x12),
        pim_number(0x10390013, 31),
        pim_number(0x103A0013, 5),
        pim_number(0x103B0013, 61),
        pim_number(0x103C0013, 12),
    });
    CalendarEvent event;
    event.oid = oid;
    ASSERT_TRUE(store_.load_event(event));
    CalendarEvent expected;
    expected.subject = u"Team";
    expected.value_21 = 21;
    expected.is_recurring = true;
    expected.flag_28 = true;
    expected.text_29 = u"t29";
    expected.value_2a = 42;
    expected.duration = 60;
    expected.text_41 = u"t41";
    // File times pass through the calendar record, which keeps milliseconds.
    expected.start = day;
    // Start and end were written one and two ticks past the day, and both come back as the day
    // itself.
    expected.end = day;
    expected.all_day = true;
    expected.value_45 = 45;
    expected.value_46 = 46;
    expected.oid = oid;
    expected.recurrence_type = 1;
    expected.pattern_start_date = day;
    expected.pattern_end_date = day + 1;
    expected.time_1033 = day + 2;
    expected.recurrence_end_time = day + 3;
    expected.no_end_date = true;
    expected.occurrences = 10;
    expected.interval = 2;
    expected.day_of_week_mask = 0x12;
    expected.day_of_month = 31;
    expected.instance = 5;
    expected.recurrence_duration = 61;
    expected.month_of_year = 12;
    EXPECT_EQ(event, expected);
}

TEST_F(CalendarEventStoreTest, LoadAllReportsEvery25th) {
    for (int i = 0; i < 26; ++i) {
        add({pim_number(0x10400013, i)});
    }
    // An item in the contacts folder is added last, so the count of 26 shows that load_all skips
    // it.
    PimStore::current()->add(platform::kContactsFolder, std::vector<PimValue>{});
    std::vector<CalendarEvent> all;
    ASSERT_TRUE(store_.load_all(all));
    ASSERT_EQ(all.size(), 26u);
    // The duration of the 26th event matching its index shows the events arrive in the order they
    // were added.
    EXPECT_EQ(all[25].duration, 25);
    // Progress is reported at index 0 and again at index 25, each with the total of calendar
    // items.
    const std::vector<std::pair<int, int>> expected = {{0, 26}, {25, 26}};
    EXPECT_EQ(listener_.progress, expected);
}

TEST_F(CalendarEventStoreTest, CreatedButGoneArrivesWithItsOidOnly) {
    const uint32_t oid = add({{kSubject, 0, 0, u"Gone"}});
    ASSERT_TRUE(PimStore::current()->remove(oid));
    // The item is removed before the message arrives, so loading fails. The listener still gets an
    // added event that carries only the oid.
    store_.on_window_message(0x8100, oid, platform::kCalendarFolder);
    ASSERT_EQ(listener_.added.size(), 1u);
    CalendarEvent expected;
    expected.oid = oid;
    EXPECT_EQ(listener_.added[0], expected);
}

TEST_F(CalendarEventStoreTest, MessagesBecomeListenerCalls) {
    const intptr_t calendar = platform::kCalendarFolder;
    // Per the expectations, 0x8102 and 0x8107 become changed calls and 0x8101 and 0x8106 become
    // removed calls, in arrival order. The folder passed as lparam decides whether a message is
    // handled at all.
    store_.on_window_message(0x8102, 5, calendar);
    store_.on_window_message(0x8107, 6, calendar);
    store_.on_window_message(0x8101, 7, calendar);
    store_.on_window_message(0x8106, 8, calendar);
    // A contact's messages are not the calendar's.
    store_.on_window_message(0x8102, 9, platform::kContactsFolder);
    store_.on_window_message(0x8100, 9, platform::kContactsFolder);
    EXPECT_EQ(listener_.changed, (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(listener_.removed, (std::vector<uint32_t>{7, 8}));
    EXPECT_TRUE(listener_.added.empty());
}

}  // namespace foundation
