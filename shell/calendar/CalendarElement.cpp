/*
 * Fills a calendar row from an occurrence. The constructor loads and binds the section, and show
 * sets the time text and the subject, so a kept row can be refilled.
 */
#include "shell/calendar/CalendarElement.h"

#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/calendar/EventOccurrence.h"

namespace panemo {

CalendarElement::CalendarElement(Properties& properties, const EventOccurrence& occurrence) {
    load_from_skin_or_throw(properties, u"CalendarElement");
    bind_child_or_throw(time_, *this, u"time", nullptr);
    bind_child_or_throw(subject_, *this, u"subject", nullptr);
    show(properties, occurrence);
}

void CalendarElement::show(Properties& properties, const EventOccurrence& occurrence) {
    time_->set_text(time_text(properties, occurrence));
    subject_->set_text(occurrence.subject);
}

WString CalendarElement::time_text(Properties& properties, const EventOccurrence& occurrence) {
    if (occurrence.all_day) {
        return properties.translate(u"CALENDAR_ALLDAY");
    }
    // For 9:00 to 10:30 on the same day, the text is the two formatted times joined by a dash. A
    // start on the 3rd that ends on the 4th falls to CALENDAR_MULTI.
    if (occurrence.end.to_system_time().day == occurrence.start.to_system_time().day) {
        return occurrence.start.format_time() + u"-" + occurrence.end.format_time();
    }
    return properties.translate(u"CALENDAR_MULTI");
}

}  // namespace panemo
