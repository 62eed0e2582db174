/*
 * Formats message time and date texts, caching each text under a minute key or a day key, so
 * messages that share one reuse the same formatted text.
 */
#include "sms/conversations/TimeTexts.h"

#include "framework/platform/locale/LocaleInfo.h"

namespace pellow {

TimeTexts::TimeTexts() {
    // A time picture with date fields in it needs the whole minute.
    whole_minutes_ =
        platform::LocaleInfo::current()->time_format.find_first_of(u"dMy") != WString::npos;
}

void TimeTexts::fill(Message& message) {
    const int64_t ticks = message.time.ticks();
    // Negative times skip both caches and are formatted anew each time.
    if (ticks < 0) {
        message.time_text = message.time.format_time();
        message.date_text = message.time.format_date(true);
        return;
    }
    const int64_t minute = ticks / DateTime::ticks_per_minute;
    // Without date fields in the time picture, the key is the minute of the day: minute 1,500 maps
    // to 60 and shares its text.
    message.time_text = text_of(times_, whole_minutes_ ? minute : minute % (24 * 60),
                                [&] { return message.time.format_time(); });
    message.date_text = text_of(dates_, ticks / DateTime::ticks_per_day,
                                [&] { return message.time.format_date(true); });
}

}  // namespace pellow
