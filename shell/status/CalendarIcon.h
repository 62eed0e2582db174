#pragma once

#include "framework/foundation/time/DateTime.h"
#include "shell/PanemoNamespace.h"
#include "shell/status/StatusIcon.h"

namespace panemo {

struct ShellItem;

// "calendar": today's weekday and day of the month, and the coming
// appointments as its badge. A click opens the calendar screen from the
// icon when appointments are coming, else the phone's calendar on today.
class CalendarIcon : public StatusIcon {
public:
    CalendarIcon(Properties& properties, const ShellItem& item);

    void refresh() override;

    // The calendar program's parameters for the day view of a date:
    // "calendar -va -d" and the date as digits, year, month, day.
    static WString day_view_parameters(DateTime date);

protected:
    void click() override;

private:
    Properties& properties_;
    Text* day_of_week_{nullptr};
    Text* day_text_{nullptr};
    DateTime day_;
    WString weekday_key_;
};

}  // namespace panemo
