#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "shell/PanemoNamespace.h"

namespace skin {
class Properties;
class Text;
}  // namespace skin

namespace panemo {

struct EventOccurrence;

// An appointment's occurrence in the calendar's list (section
// "CalendarElement"): when it takes place in "time", its subject in
// "subject".
class CalendarElement : public ListItem {
public:
    // Loads the section (kelmon::NodeNotFoundInSkin) and fills both texts
    // (kelmon::NodeNotFound without either).
    CalendarElement(Properties& properties, const EventOccurrence& occurrence);

    // Shows another occurrence (a row the list kept).
    void show(Properties& properties, const EventOccurrence& occurrence);

    // "CALENDAR_ALLDAY" for a whole day; start and end times without
    // seconds for an occurrence that ends on the day of the month it
    // starts; otherwise "CALENDAR_MULTI".
    static WString time_text(Properties& properties, const EventOccurrence& occurrence);

private:
    Text* time_{nullptr};
    Text* subject_{nullptr};
};

}  // namespace panemo
