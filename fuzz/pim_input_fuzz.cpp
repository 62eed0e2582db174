// Reads arbitrary text the way "ostrel-device contact" and "appointment"
// read their arguments: as a date, a day mask, a number and a FIELD=VALUE
// assignment. A date that reads must print back as the same time, a mask
// must name days, a field must name a contact property by its own name; an
// appointment starting at a date read must get a pattern whose last
// occurrence does not start before it.

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "framework/foundation/time/DateTime.h"
#include "tools/ostrel-device/AppointmentFields.h"
#include "tools/ostrel-device/PimInput.h"

using namespace foundation;

namespace {

void check_date(const std::string& text, uint8_t selector) {
    const auto ticks = parse_iso_date_time(text);
    if (!ticks) {
        return;
    }
    fuzz_check(parse_iso_date_time(format_iso_date_time(*ticks)) == ticks,
               "a date read prints back as the same time");
    // A bounded pattern of each type from that start.
    constexpr int32_t kTypes[] = {0, 1, 2, 3, 5, 6};
    AppointmentRequest request;
    request.start = *ticks;
    request.recurrence = kTypes[selector % 6];
    request.interval = 1 + (selector >> 3) % 4;
    request.occurrences = 1 + (selector >> 5);
    std::string error;
    const auto values = appointment_values(request, error);
    fuzz_check(values.has_value(), "a pattern from a valid start has occurrences");
    for (const platform::PimValue& value : *values) {
        if (value.id == 0x10320040) {
            fuzz_check(value.number >= *ticks, "the last occurrence is not before the start");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 256) {
        return 0;
    }
    const uint8_t selector = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    check_date(text, selector);
    if (const auto mask = parse_day_mask(text)) {
        fuzz_check(*mask >= 1 && *mask <= 127, "a mask names days and nothing else");
    }
    if (const auto number = parse_number(text, 1, 999)) {
        const size_t first = text.find_first_not_of('0');
        fuzz_check(first != std::string::npos && std::to_string(*number) == text.substr(first),
                   "a number reads only as its digits (leading zeros allowed)");
    }
    if (const auto assignment = parse_field_assignment(text)) {
        const std::string name = contact_property_name(assignment->id);
        fuzz_check(!name.empty(), "a field names a contact property");
        fuzz_check(contact_property_by_name(name) == assignment->id,
                   "a field's own name reads back");
        fuzz_check(text.size() >= assignment->value.size() + 2, "the value follows the name");
    }
    return 0;
}
