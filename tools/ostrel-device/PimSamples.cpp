/*
 * Seeds a device's PIM store with sample contacts and calendar appointments, once. add_pim_samples
 * checks whether the store's file already exists under the device root and, if not, opens the
 * current PimStore and fills it through add_contacts and then add_appointments. Contacts are built
 * from name and text pairs turned into UTF-16 PimValues. Appointments are placed relative to the
 * current day through AppointmentRequest and appointment_values. A failed add stops the seeding
 * and makes the call return false, leaving what was already added in the store.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/time/DateTime.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/AppointmentFields.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/PimInput.h"

using namespace foundation;

using platform::PimStore;
using platform::PimValue;

namespace {

// A 16 x 16 PNG: a round face on blue.
const std::vector<uint8_t> kSamplePhoto = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90,
    0x91, 0x68, 0x36, 0x00, 0x00, 0x00, 0x2e, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xb0,
    0xc9, 0x3b, 0x41, 0x12, 0x62, 0xa0, 0xbb, 0x86, 0x0f, 0x27, 0x16, 0xa0, 0x21, 0x7c, 0x1a,
    0x30, 0x55, 0x63, 0xea, 0x61, 0x20, 0xa8, 0x1a, 0x4d, 0xcf, 0x08, 0xd7, 0x40, 0x72, 0xb0,
    0x92, 0x13, 0x71, 0x83, 0x23, 0xf1, 0x01, 0x00, 0x8b, 0x71, 0xc1, 0x20, 0x46, 0x87, 0xb9,
    0x98, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// One sample contact: its field names paired with UTF-8 text, added in this order, and whether
// kSamplePhoto is set as its picture once the contact exists.
struct SampleContact {
    std::vector<std::pair<const char*, const char*>> fields;
    bool photo;
};

bool add_contacts(PimStore& store) {
    const SampleContact contacts[] = {
        {{{"first", "Anna"},
          {"last", "Berg"},
          {"mobile", "+49 170 1234567"},
          {"email", "anna.berg@example.com"}},
         true},
        {{{"first", "Ben"},
          {"last", "Carter"},
          {"mobile", "+44 7700 900123"},
          {"home", "+44 20 7946 0958"}},
         false},
        {{{"first", "Chloé"},
          {"last", "Dubois"},
          {"company", "Atelier Dubois"},
          {"mobile", "+33 6 12 34 56 78"},
          {"work", "+33 1 23 45 67 89"},
          {"email", "chloe@example.org"}},
         false},
        {{{"first", "David"}, {"last", "Eriksen"}, {"mobile", "+47 912 34 567"}}, false},
        {{{"company", "Northwind Taxi"}, {"CompanyMainTel", "+49 30 202020"}}, false},
        {{{"first", "Mara"},
          {"last", "Lind"},
          {"mobile", "+46 70 123 45 67"},
          {"email", "mara.lind@example.net"},
          {"web", "https://example.net/mara"}},
         false},
        {{{"first", "Olek"},
          {"last", "Nowak"},
          {"home", "+48 22 123 45 67"},
          {"email", "olek@example.com"},
          {"JobTitle", "Engineer"}},
         false},
        {{{"first", "Sofia"},
          {"last", "Rossi"},
          {"mobile", "+39 347 123 4567"},
          {"work", "+39 06 1234 5678"},
          {"email", "sofia.rossi@example.it"},
          {"Email2", "sofia@example.org"}},
         false},
    };
    for (const SampleContact& contact : contacts) {
        std::vector<PimValue> values;
        for (const auto& [name, value] : contact.fields) {
            // Each field name must be one that contact_property_by_name knows, because its result
            // is dereferenced directly; the text is converted to UTF-16 for the store.
            values.push_back(
                PimValue{*contact_property_by_name(name), 0, 0, platform::utf8_to_utf16(value)});
        }
        const uint32_t oid = store.add(platform::kContactsFolder, values);
        // An oid of 0 means the add failed. The photo is set only after the contact has an oid,
        // and only for samples marked true. The first failure returns false and leaves the
        // contacts added before it in place.
        if (oid == 0 || (contact.photo && !store.set_photo(oid, kSamplePhoto))) {
            return false;
        }
    }
    return true;
}

// A few appointments around today, so the calendar has something to show.
bool add_appointments(PimStore& store) {
    // Truncating the current ticks to a whole number of days gives the start of today on
    // DateTime's scale, so at(0, 12, 30) is 12:30 today and at(1, 9, 30) is 9:30 tomorrow.
    const int64_t today =
        DateTime::now().ticks() / DateTime::ticks_per_day * DateTime::ticks_per_day;
    const auto at = [today](int days, int hour, int minute) {
        return today + days * DateTime::ticks_per_day + hour * DateTime::ticks_per_hour +
               minute * DateTime::ticks_per_minute;
    };
    const auto request = [](const char* subject, int64_t start, std::optional<int64_t> end,
                            std::optional<int32_t> recurrence) {
        AppointmentRequest r;
        r.subject = subject;
        r.start = start;
        r.end = end;
        // A request without an end becomes an all-day appointment, as the birthday below does.
        r.all_day = !end;
        r.recurrence = recurrence;
        return r;
    };
    const AppointmentRequest lunch = request("Lunch with Mara", at(0, 12, 30), at(0, 13, 30), {});
    // Weekly on the start's weekday, without end.
    const AppointmentRequest meeting = request("Team meeting", at(1, 9, 30), at(1, 10, 30), 1);
    const AppointmentRequest dentist = request("Dentist", at(2, 16, 0), at(2, 16, 45), {});
    const AppointmentRequest birthday = request("Birthday of Anna", at(5, 0, 0), {}, 5);
    for (const AppointmentRequest& request : {lunch, meeting, dentist, birthday}) {
        std::string error;
        // The error text is not reported: a rejected request or a store add that returns 0 both
        // end the seeding with false.
        const auto values = appointment_values(request, error);
        if (!values || store.add(platform::kCalendarFolder, *values) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool add_pim_samples() {
    const std::filesystem::path file = PimStore::file_in(platform::Device::current().root());
    // An existing store file means the device already has PIM data, so nothing is added and the
    // call still succeeds; samples go only into a new store.
    if (std::filesystem::exists(file)) {
        return true;
    }
    PimStore* store = PimStore::current();
    // Appointments are added only when every contact was, since && stops at the first false.
    return store && add_contacts(*store) && add_appointments(*store);
}
