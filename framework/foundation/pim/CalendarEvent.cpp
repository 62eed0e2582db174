/*
 * Fills a CalendarEvent from one batched property read. Each value is routed by the kind encoded
 * in its property id: text, file time, or anything else, which is treated as a number. It is then
 * stored in the field matched by its full id. File times pass through a SystemTime record before
 * becoming DateTimes. Fields whose id never appears, or whose value is flagged not found, keep
 * whatever the event already held, because nothing resets them.
 */
#include "framework/foundation/pim/CalendarEvent.h"

namespace foundation {

using platform::PimValue;

namespace {

// A stored file time (local, 100 ns since 1601) through the calendar
// record, as the phone converts it: below the millisecond is dropped.
DateTime from_file_time(int64_t ticks) {
    // A negative tick count gives a default DateTime instead of a converted one.
    if (ticks < 0) {
        return DateTime();
    }
    const SystemTime record = DateTime(ticks).to_system_time();
    DateTimeFields fields;
    fields.year = record.year;
    fields.month = record.month;
    fields.day = record.day;
    fields.hour = record.hour;
    fields.minute = record.minute;
    // The record carries whole milliseconds only. For example, ticks ending in .1234567 s produce
    // 123 ms, which becomes seconds + 0.123.
    fields.seconds = record.second + record.milliseconds / 1000.0;
    return DateTime::from_fields(fields);
}

// Text ids not listed here are dropped.
void convert_text(const PimValue& value, CalendarEvent& out) {
    switch (value.id) {
        case 0x0020001F:
            out.subject = value.text;
            break;
        case 0x0029001F:
            out.text_29 = value.text;
            break;
        case 0x0041001F:
            out.text_41 = value.text;
            break;
        default:
            break;  // 0x0051001F is read but not kept
    }
}

void convert_time(const PimValue& value, CalendarEvent& out) {
    // The conversion runs before the id is matched, so it also runs for file-time ids that are
    // then discarded.
    const DateTime time = from_file_time(value.number);
    switch (value.id) {
        case 0x10420040:
            out.start = time;
            break;
        case 0x10430040:
            out.end = time;
            break;
        case 0x10310040:
            out.pattern_start_date = time;
            break;
        case 0x10320040:
            out.pattern_end_date = time;
            break;
        case 0x10330040:
            out.time_1033 = time;
            break;
        case 0x10340040:
            out.recurrence_end_time = time;
            break;
        default:
            break;
    }
}

// Integers and flags; the oid is kept whole.
void convert_number(const PimValue& value, CalendarEvent& out) {
    // Integers are truncated to 32 bits. A flag is true for any non-zero value. The oid keeps the
    // low 32 bits as unsigned.
    const auto number = static_cast<int32_t>(value.number);
    const bool flag = value.number != 0;
    switch (value.id) {
        case platform::kOidProperty:
            out.oid = static_cast<uint32_t>(value.number);
            break;
        case 0x00210013:
            out.value_21 = number;
            break;
        case 0x0022000B:
            out.is_recurring = flag;
            break;
        case 0x0028000B:
            out.flag_28 = flag;
            break;
        case 0x002A0013:
            out.value_2a = number;
            break;
        case 0x10400013:
            out.duration = number;
            break;
        case 0x0044000B:
            out.all_day = flag;
            break;
        case 0x00450013:
            out.value_45 = number;
            break;
        case 0x00460013:
            out.value_46 = number;
            break;
        case 0x10300013:
            out.recurrence_type = number;
            break;
        case 0x1035000B:
            out.no_end_date = flag;
            break;
        case 0x10360013:
            out.occurrences = number;
            break;
        case 0x10370013:
            out.interval = number;
            break;
        case 0x10380013:
            out.day_of_week_mask = number;
            break;
        case 0x10390013:
            out.day_of_month = number;
            break;
        case 0x103A0013:
            out.instance = number;
            break;
        case 0x103B0013:
            out.recurrence_duration = number;
            break;
        case 0x103C0013:
            out.month_of_year = number;
            break;
        default:
            break;  // 0x00500013 is read but not kept
    }
}

}  // namespace

void convert_event_props(std::span<const PimValue> props, CalendarEvent& out) {
    for (const PimValue& value : props) {
        if (value.flags & platform::kPropertyNotFound) {
            continue;
        }
        // Any kind other than text and file time, including kinds not known here, falls through to
        // the number handling.
        switch (static_cast<platform::PimKind>(platform::property_kind_code(value.id))) {
            case platform::PimKind::Text:
                convert_text(value, out);
                break;
            case platform::PimKind::FileTime:
                convert_time(value, out);
                break;
            default:
                convert_number(value, out);
                break;
        }
    }
}

}  // namespace foundation
