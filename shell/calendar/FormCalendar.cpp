/*
 * Shows a modal popup of the occurrences that the item store's calendar model reports for now,
 * sorted by start and grouped under captions for today, tomorrow and the day after. show fills
 * occurrences_, build_order interleaves negative caption entries with occurrence indices in
 * order_, and the list asks create_item for one row per order_ entry, reusing rows of the same
 * kind. Choosing an occurrence or the calendar button launches the system calendar on a date and
 * closes the popup; the back button, and a lock event while shown, also close it.
 */
#include "shell/calendar/FormCalendar.h"

#include <algorithm>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/strings/Numbers.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/app/ZoomAnimation.h"
#include "shell/calendar/CalendarCaption.h"
#include "shell/calendar/CalendarElement.h"
#include "shell/calendar/CalendarModel.h"
#include "shell/launch/ProgramLaunch.h"
#include "shell/store/ItemStore.h"

namespace panemo {

namespace {

constexpr WStringView kCalendarProgram = u"%windows%/poutlook.exe";

// Pads a single digit with a leading zero: 7 gives "07", 12 stays "12", and a value of three
// digits is left as it is.
WString two_digits(int value) {
    WString text = format_int(value).wide();
    return text.size() < 2 ? u"0" + text : text;
}

// Midnight at the start of the day after the one of now.
DateTime tomorrow(DateTime now) {
    // Clearing the time fields gives midnight at the start of now's day, and one day of ticks is
    // added after converting back, so 14:30 on the 6th becomes 00:00 on the 7th.
    DateTimeFields fields = now.to_fields();
    fields.hour = 0;
    fields.minute = 0;
    fields.seconds = 0;
    return DateTime(DateTime::from_fields(fields).ticks() + DateTime::ticks_per_day);
}

// Whether the occurrence has begun before `to` and still runs after `after`.
bool overlaps(const EventOccurrence& occurrence, DateTime after, DateTime to) {
    // Both comparisons are strict: an occurrence ending exactly at `after`, or starting exactly at
    // `to`, does not count for that span.
    return occurrence.start < to && occurrence.end > after;
}

}  // namespace

FormCalendar::FormCalendar(Properties& properties) : Form(properties) {
    lifecycle_.load_and_pump(properties);
}

void FormCalendar::reload_skin(Properties& properties) {
    load_from_skin_or_throw(properties, u"FormCalendar");
    btn_back_ = nullptr;
    btn_calendar_ = nullptr;
    bind_button_or_throw(btn_back_, *this, u"btnBack", this);
    bind_child_or_throw(border_, *this, u"border", nullptr);
    bind_button_or_throw(btn_calendar_, *this, u"btnCalendar", this);
    bind_child_or_throw(list_, *this, u"listEvent", nullptr);
    list_->set_provider(this);
    // Only a shown screen refills the new list with the current entries; a hidden one is filled by
    // the next show.
    if (shown_) {
        list_->reset(static_cast<int>(order_.size()));
    }
}

void FormCalendar::show(Point point) {
    show(point, DateTime::now());
}

void FormCalendar::show(Point point, DateTime now) {
    shown_ = true;
    // Both vectors are cleared first, so without an item store the list comes up empty.
    order_.clear();
    occurrences_.clear();
    if (ItemStore* store = ItemStore::instance()) {
        store->calendar().upcoming(occurrences_, now);
    }
    // The sort by start puts each day's caption, pushed at that day's first occurrence, ahead of
    // the day's rows.
    std::sort(occurrences_.begin(), occurrences_.end(),
              [](const EventOccurrence& a, const EventOccurrence& b) { return a.start < b.start; });
    build_order(now);
    list_->reset(static_cast<int>(order_.size()));
    animation = std::make_unique<ZoomAnimation>(point);
    if (Application* app = Application::instance()) {
        app->add_modal_form(this, true, true);
    }
}

void FormCalendar::build_order(DateTime now) {
    const DateTime day1 = tomorrow(now);
    const DateTime day2(day1.ticks() + DateTime::ticks_per_day);
    const DateTime day3(day2.ticks() + DateTime::ticks_per_day);
    bool captioned[3] = {false, false, false};
    for (size_t i = 0; i < occurrences_.size(); ++i) {
        const EventOccurrence& occurrence = occurrences_[i];
        // Each occurrence goes under the first of the three days it touches:
        // one running over midnight is listed once, under the day it starts.
        int day = -1;
        if (overlaps(occurrence, now, day1)) {
            day = 0;
        } else if (overlaps(occurrence, day1, day2)) {
            day = 1;
        } else if (overlaps(occurrence, day2, day3)) {
            day = 2;
        }
        if (day >= 0 && !captioned[day]) {
            captioned[day] = true;
            // kToday - day maps days 0, 1 and 2 to the caption entries -1, -2 and -3; for example,
            // at 10:00 with occurrences at 11:00 today and at 09:00 and 15:00 tomorrow, the order
            // is {-1, 0, -2, 1, 2}.
            order_.push_back(kToday - day);
        }
        // An occurrence touching none of the three days is still listed, with no caption of its
        // own.
        order_.push_back(static_cast<int32_t>(i));
    }
}

void FormCalendar::on_document_refresh(const ShellEvent& event) {
    if (event.lock_engaged && shown_) {
        close();
    }
}

void FormCalendar::on_click(Button* button, const ClickEvent&) {
    if (button == btn_back_) {
        close();
    } else if (button == btn_calendar_) {
        open_system_calendar(u"calendar -d", DateTime::now());
    }
}

void FormCalendar::create_item(std::unique_ptr<ListItem>& out, VList* list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= order_.size()) {
        return;
    }
    const int32_t entry = order_[static_cast<size_t>(index)];
    Properties& properties = skin_properties();
    // Non-negative entries index occurrences_; negative ones are captions, passed negated, so 1
    // means today, 2 tomorrow and 3 the day after.
    if (entry >= 0) {
        const EventOccurrence& occurrence = occurrences_[static_cast<size_t>(entry)];
        std::unique_ptr<CalendarElement> row = list->reuse_row<CalendarElement>();
        // reuse_row hands back a kept row of this type or null; on null a row is built afresh.
        if (row) {
            row->show(properties, occurrence);
        } else {
            row = std::make_unique<CalendarElement>(properties, occurrence);
        }
        out = std::move(row);
    } else {
        std::unique_ptr<CalendarCaption> row = list->reuse_row<CalendarCaption>();
        if (row) {
            row->show(properties, -entry);
        } else {
            row = std::make_unique<CalendarCaption>(properties, -entry);
        }
        out = std::move(row);
    }
}

void FormCalendar::on_select(VList*, const int& index) {
    if (index < 0 || static_cast<size_t>(index) >= order_.size()) {
        return;
    }
    const int32_t entry = order_[static_cast<size_t>(index)];
    // Caption rows do nothing; an occurrence opens the calendar on the day it starts.
    if (entry >= 0) {
        open_system_calendar(u"calendar -va -d", occurrences_[static_cast<size_t>(entry)].start);
    }
}

WString FormCalendar::date_text(DateTime date) {
    const SystemTime day = date.to_system_time();
    return format_int(day.year).wide() + two_digits(day.month) + two_digits(day.day);
}

void FormCalendar::open_system_calendar(WStringView view, DateTime date) {
    // A start that fails is not reported: the screen closes all the same.
    run_program(kCalendarProgram, WString(view) + date_text(date));
    close();
}

void FormCalendar::close() {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
    // Clearing shown_ stops reload_skin from refilling the list and stops the lock event from
    // closing the screen again.
    shown_ = false;
}

}  // namespace panemo
