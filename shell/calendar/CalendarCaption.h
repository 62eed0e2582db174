#pragma once

#include "framework/skin/elements/vlist/ListItem.h"
#include "shell/PanemoNamespace.h"

namespace skin {
class Properties;
class Text;
}  // namespace skin

namespace panemo {

// A day's caption in the calendar's list (section "CalendarCaption"): its
// text "subject" names the day, 1 today, 2 tomorrow, 3 the day after.
class CalendarCaption : public ListItem {
public:
    // Loads the section (kelmon::NodeNotFoundInSkin) and shows the day's
    // name from "CALENDAR_DAY_<day>" (kelmon::NodeNotFound without
    // "subject").
    CalendarCaption(Properties& properties, int day);

    // Names another day (a row the list kept).
    void show(Properties& properties, int day);

private:
    Text* subject_{nullptr};
};

}  // namespace panemo
