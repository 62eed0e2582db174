#pragma once

#include "framework/platform/locale/CivilTime.h"
#include "framework/platform/locale/LocaleInfo.h"
#include "framework/platform/text/WString.h"

namespace platform {

// Formats a date and time by a picture in the phone's syntax:
//   d, dd        day of the month, without and with a leading zero
//   ddd, dddd    abbreviated and full day name
//   M, MM        month number, without and with a leading zero
//   MMM, MMMM    abbreviated and full month name
//   y, yy        the last two digits of the year, without and with a leading zero
//   yyyy         the full year (yyy and longer runs too)
//   h, hh        hour on the 12-hour clock; H, HH on the 24-hour clock
//   m, mm        minute; s, ss  second
//   t, tt        first character of the AM/PM designator; the whole designator
//   'text'       copied as written; '' stands for one quote, inside or outside
// Longer runs of a letter count as its longest form; every other character
// (the era letter g too) is copied. Date and time pictures share the syntax.
// The result is empty when the time is not a valid calendar time.
WString format_picture(WStringView picture, const CivilTime& time, const LocaleInfo& locale);

// The picture without its seconds and the separator before them
// ("h:mm:ss tt" becomes "h:mm tt"): how the time shows without seconds.
WString picture_without_seconds(WStringView picture);

}  // namespace platform
