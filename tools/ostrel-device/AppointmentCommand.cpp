/*
 * Carries out the appointment command of ostrel-device, where appointment_command picks add,
 * remove or list from the first argument. add reads each option through a table of readers into an
 * AppointmentRequest, turns it into property values with appointment_values, stores them in the
 * calendar folder of PimStore::current() and prints the new oid. remove deletes an oid only if it
 * lies in the calendar folder, and list scans that folder and prints one tab-separated line per
 * appointment. Argument errors go through kAppointmentUsage and store errors through tool_failure.
 */
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/AppointmentFields.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/ListEscape.h"
#include "tools/ostrel-device/PimInput.h"

using platform::PimStore;
using platform::PimValue;

// extern gives this const object external linkage, so other files of the tool can refer to it.
extern const ToolUsage kAppointmentUsage{
    "ostrel-device",
    "usage: ostrel-device [--device DIR] appointment add --start DATE [--subject TEXT]\n"
    "           [--end DATE] [--all-day]\n"
    "           [--recurrence daily|weekly|monthly|monthnth|yearly|yearnth [--interval N]\n"
    "            [--days MASK] [--day-of-month N] [--instance N] [--month N]\n"
    "            [--until DATE | --occurrences N]]\n"
    "       ostrel-device [--device DIR] appointment remove OID\n"
    "       ostrel-device [--device DIR] appointment list\n"
    "A DATE is local time on the device: 2026-03-02, 2026-03-02T16:00 or\n"
    "2026-03-02T16:00:30 (docs/device.md).\n"};

namespace {

int wrong(const std::string& problem) {
    return kAppointmentUsage.wrong(problem);
}

using OptionReader = std::function<bool(AppointmentRequest&, const std::string&)>;

// The field takes the parsed value even when parsing failed, and the result tells the caller
// whether parsing succeeded.
template <typename T>
bool set(std::optional<T>& field, std::optional<T> value) {
    field = value;
    return value.has_value();
}

// The options that take a value, each with its reader.
const std::map<std::string, OptionReader>& option_readers() {
    // Built once, on the first call. Each reader returns false for a value it cannot parse, and
    // add_appointment then reports that value.
    static const std::map<std::string, OptionReader> readers = {
        {"--subject", [](auto& r, const auto& v) { return r.subject = v, true; }},
        {"--start",
         [](auto& r, const auto& v) {
             const auto t = parse_iso_date_time(v);
             // The comma expression assigns start only when parsing succeeded, then yields true.
             return t && (r.start = *t, true);
         }},
        {"--end", [](auto& r, const auto& v) { return set(r.end, parse_iso_date_time(v)); }},
        {"--recurrence",
         [](auto& r, const auto& v) { return set(r.recurrence, parse_recurrence_type(v)); }},
        {"--interval",
         [](auto& r, const auto& v) {
             const auto n = parse_number(v, 1, 999);
             return n && (r.interval = *n, true);
         }},
        {"--days", [](auto& r, const auto& v) { return set(r.days, parse_day_mask(v)); }},
        {"--day-of-month",
         [](auto& r, const auto& v) { return set(r.day_of_month, parse_number(v, 1, 31)); }},
        {"--instance",
         [](auto& r, const auto& v) { return set(r.instance, parse_number(v, 1, 5)); }},
        {"--month", [](auto& r, const auto& v) { return set(r.month, parse_number(v, 1, 12)); }},
        {"--until", [](auto& r, const auto& v) { return set(r.until, parse_iso_date_time(v)); }},
        {"--occurrences",
         [](auto& r, const auto& v) { return set(r.occurrences, parse_number(v, 1, 999)); }},
    };
    return readers;
}

int add_appointment(const std::vector<std::string>& args) {
    AppointmentRequest request;
    bool has_start = false;
    // Starts at 1 to skip the verb. Every option except --all-day consumes the next argument as
    // its value, and a repeated option keeps its last value.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--all-day") {
            request.all_day = true;
            continue;
        }
        const auto reader = option_readers().find(args[i]);
        if (reader == option_readers().end()) {
            return wrong("appointment add: unknown option '" + args[i] + "'");
        }
        if (i + 1 >= args.size()) {
            return wrong("appointment add: " + args[i] + " needs a value");
        }
        if (!reader->second(request, args[i + 1])) {
            return wrong("bad " + args[i] + " '" + args[i + 1] + "'");
        }
        // Counted only after the value has parsed, so a bad --start is refused above rather than
        // here.
        has_start = has_start || args[i] == "--start";
        ++i;
    }
    if (!has_start) {
        return wrong("appointment add needs --start");
    }
    std::string error;
    const auto values = appointment_values(request, error);
    if (!values) {
        return wrong(error);
    }
    PimStore* store = PimStore::current();
    // Without a store the oid stays 0, the same value that counts as a failed add.
    const uint32_t oid = store ? store->add(platform::kCalendarFolder, *values) : 0;
    if (oid == 0) {
        return tool_failure("cannot add the appointment");
    }
    std::printf("%u\n", oid);
    return 0;
}

int remove_appointment(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return wrong(args.size() < 2 ? "appointment remove needs an appointment OID"
                                     : "appointment remove takes one OID");
    }
    // Only 1 to INT32_MAX is accepted, so the casts to uint32_t below cannot wrap.
    const auto oid = parse_number(args[1], 1, INT32_MAX);
    if (!oid) {
        return wrong("bad appointment OID '" + args[1] + "'");
    }
    PimStore* store = PimStore::current();
    // The folder check runs before remove, so the oid of a record in another folder is reported as
    // missing and left in place.
    if (!store || store->folder_of(static_cast<uint32_t>(*oid)) != platform::kCalendarFolder ||
        !store->remove(static_cast<uint32_t>(*oid))) {
        return tool_failure("no appointment " + args[1]);
    }
    return 0;
}

// The value of a property in a batched read (0 when absent).
int64_t number_of(const std::vector<PimValue>& values, uint32_t id) {
    // A linear search over the scanned values; a value flagged kPropertyNotFound counts as absent.
    for (const PimValue& value : values) {
        if (value.id == id && !(value.flags & platform::kPropertyNotFound)) {
            return value.number;
        }
    }
    return 0;
}

// One line an appointment: oid, start, end, subject, and for a recurring
// one its pattern.
int list_appointments() {
    PimStore* store = PimStore::current();
    if (!store) {
        return tool_failure("cannot open the calendar of the device");
    }
    // The first callback ignores its count; the second runs for each record and returns true.
    const bool read = store->scan(
        platform::kCalendarFolder, platform::event_property_ids(), [](size_t) {},
        [](size_t, const std::vector<PimValue>& v) {
            // The oid and subject come from positions 0 and 1, so this line depends on the order
            // in which event_property_ids lists its ids.
            std::string line = std::to_string(v[0].number) + "\t" +
                               format_iso_date_time(number_of(v, 0x10420040)) + "\t" +
                               format_iso_date_time(number_of(v, 0x10430040)) + "\t" +
                               escape_field(platform::utf16_to_utf8(v[1].text));
            if (number_of(v, 0x0044000B)) {
                line += "\tall-day";
            }
            if (number_of(v, 0x0022000B)) {
                // The format's fixed text is 77 characters and seven ints add at most 77 more, so
                // 160 bytes hold any pattern.
                char pattern[160];
                std::snprintf(pattern, sizeof pattern,
                              "\trecurrence type=%d interval=%d days=%d day-of-month=%d "
                              "instance=%d month=%d occurrences=%d",
                              static_cast<int>(number_of(v, 0x10300013)),
                              static_cast<int>(number_of(v, 0x10370013)),
                              static_cast<int>(number_of(v, 0x10380013)),
                              static_cast<int>(number_of(v, 0x10390013)),
                              static_cast<int>(number_of(v, 0x103A0013)),
                              static_cast<int>(number_of(v, 0x103C0013)),
                              static_cast<int>(number_of(v, 0x10360013)));
                line += pattern;
                // A pattern whose no-end flag is set ends in " no-end"; otherwise its last date
                // follows " until=".
                line += number_of(v, 0x1035000B)
                            ? " no-end"
                            : " until=" + format_iso_date_time(number_of(v, 0x10320040));
            }
            std::printf("%s\n", line.c_str());
            return true;
        });
    return read ? 0 : tool_failure("cannot read the calendar of the device");
}

}  // namespace

int appointment_command(const std::vector<std::string>& args) {
    // With no arguments the verb is empty, so it gets the same message as an empty first argument.
    const std::string verb = args.empty() ? "" : args[0];
    if (verb.empty()) {
        return wrong("appointment needs add, remove or list");
    }
    if (verb == "add") {
        return add_appointment(args);
    }
    if (verb == "remove") {
        return remove_appointment(args);
    }
    if (verb == "list") {
        return args.size() == 1 ? list_appointments()
                                : wrong("appointment list takes no arguments");
    }
    return wrong("unknown appointment command '" + verb + "'");
}
