/*
 * Each refresh takes the current date, shows its weekday through the skin's DAY_OF_WEEK_ entries
 * and its formatted day, and puts the calendar model's upcoming count on the badge. A click either
 * posts an event asking for the calendar screen or starts poutlook.exe on today's day view.
 */
#include "shell/status/CalendarIcon.h"

#include "framework/foundation/io/Paths.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/calendar/CalendarModel.h"
#include "shell/calendar/FormCalendar.h"
#include "shell/device/DeviceState.h"
#include "shell/launch/ProgramLaunch.h"
#include "shell/store/ItemStore.h"

namespace panemo {

namespace {

// Read through the item store's singleton by both refresh and click, so each sees the current
// count.
int upcoming_count() {
    return ItemStore::instance()->calendar().upcoming_count();
}

}  // namespace

CalendarIcon::CalendarIcon(Properties& properties, const ShellItem& item)
    : StatusIcon(u"calendar", item.path), properties_(properties) {
    build(properties, u"CalendarIcon", file_title(item.path));
    bind_child_or_throw(day_of_week_, *this, u"dayofweek", nullptr);
    bind_child_or_throw(day_text_, *this, u"day", nullptr);
    refresh();
}

void CalendarIcon::refresh() {
    day_ = DateTime::now();
    const int index = weekday(day_.to_system_time());
    // The weekday's text as translate would give it, looked up with a kept
    // key, so that a tick allocates nothing.
    weekday_key_.assign(u"DAY_OF_WEEK_");
    // The weekday index is appended as one character: index 3 gives the key DAY_OF_WEEK_3.
    weekday_key_ += static_cast<WChar>(u'0' + index);
    const auto text = properties_.entries.find(weekday_key_);
    // A key the skin does not define is shown as the key text itself.
    day_of_week_->set_text(text != properties_.entries.end() ? text->second : weekday_key_);
    day_text_->set_text(day_.format_day());
    show_count(upcoming_count());
}

WString CalendarIcon::day_view_parameters(DateTime date) {
    return u"calendar -va -d" + FormCalendar::date_text(date);
}

void CalendarIcon::click() {
    // The count is read again at click time, so the choice follows the calendar as it is now, not
    // as the last refresh saw it.
    if (upcoming_count() != 0) {
        ShellEvent event;
        event.open_calendar = true;
        post_from_centre(event);
    } else {
        run_program(u"%windows%/poutlook.exe", day_view_parameters(DateTime::now()));
    }
}

}  // namespace panemo
