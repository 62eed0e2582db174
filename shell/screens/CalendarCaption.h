#pragma once

#include "framework/skin/elements/vlist/ListItem.h"

class Properties;

// A day's caption in the calendar's list (section "CalendarCaption"): its
// text "subject" names the day, 1 today, 2 tomorrow, 3 the day after.
class CalendarCaption : public ListItem {
public:
    // Loads the section (kelmon::NodeNotFoundInSkin) and shows the day's
    // name from "CALENDAR_DAY_<day>" (kelmon::NodeNotFound without
    // "subject").
    CalendarCaption(Properties& properties, int day);
};
