/*
 * Maps property ids to the item table's column names, and lists the ids that a contact or an
 * appointment is read with, in reading order. All three are constexpr arrays, handed out as spans
 * over static storage. The store builds its schema from the column table in table order and looks
 * ids up in it when reading and writing. It treats any id missing from the table, such as
 * kOidProperty, as a property it does not keep.
 */
#include "framework/platform/pim/PimProperties.h"

#include <array>

namespace platform {
namespace {

// The order here fixes the column order of a newly created items table. The low 16 bits of each id
// give its kind: 0x0098001F ends in 0x1F and so becomes a TEXT column, while 0x10360013 ends in
// 0x13 and becomes INTEGER. An id listed twice would only ever be found at its first entry.
constexpr std::array<PimColumn, 54> kColumns = {{
    // Contacts.
    {kContactFirstName, "first_name"},
    {kContactLastName, "last_name"},
    {kContactCompany, "company"},
    {kContactMobileTel, "mobile_tel"},
    {kContactBusinessTel, "business_tel"},
    {0x0098001F, "business2_tel"},
    {kContactHomeTel, "home_tel"},
    {0x009A001F, "home2_tel"},
    {0x009E001F, "car_tel"},
    {0x009F001F, "radio_tel"},
    {0x00A0001F, "company_main_tel"},
    {0x00A1001F, "assistant_tel"},
    {kContactEmail1, "email1"},
    {0x0091001F, "email2"},
    {0x0092001F, "email3"},
    {0x00A7001F, "web_page"},
    {0x0083001F, "middle_name"},
    {0x0085001F, "suffix"},
    {0x0086001F, "nick_name"},
    {0x008B001F, "department"},
    {0x008C001F, "job_title"},
    {0x008F001F, "assistant_name"},
    {kContactBusinessFax, "business_fax"},
    {0x009C001F, "home_fax"},
    {0x009D001F, "pager_number"},
    {kContactFileAs, "file_as"},
    // Appointments.
    {kEventSubject, "subject"},
    {0x00210013, "int_21"},
    {0x0022000B, "is_recurring"},
    {0x0028000B, "flag_28"},
    {0x0029001F, "text_29"},
    {0x002A0013, "int_2a"},
    {0x10400013, "duration"},
    {0x0041001F, "text_41"},
    {kEventStartTime, "start_time"},
    {kEventEndTime, "end_time"},
    {kEventAllDay, "all_day"},
    {0x00450013, "int_45"},
    {0x00460013, "int_46"},
    {0x00500013, "int_50"},
    {0x0051001F, "text_51"},
    {0x10300013, "recurrence_type"},
    {0x10310040, "pattern_start_date"},
    {0x10320040, "pattern_end_date"},
    {0x10330040, "time_1033"},
    {0x10340040, "recurrence_end_time"},
    {0x1035000B, "no_end_date"},
    {0x10360013, "occurrences"},
    {0x10370013, "interval"},
    {0x10380013, "day_of_week_mask"},
    {0x10390013, "day_of_month"},
    {0x103A0013, "instance"},
    {0x103B0013, "recurrence_duration"},
    {0x103C0013, "month_of_year"},
}};

// Reading order for contacts, with the oid first. A read returns its values in exactly this order,
// so reordering the list moves the positions at which callers find each value.
constexpr std::array<uint32_t, 27> kContactIds = {
    kOidProperty, 0x0082001F, 0x0084001F, 0x008A001F, 0x0096001F, 0x0097001F, 0x0098001F,
    0x0099001F,   0x009A001F, 0x009E001F, 0x009F001F, 0x00A0001F, 0x00A1001F, 0x0090001F,
    0x0091001F,   0x0092001F, 0x00A7001F, 0x0083001F, 0x0085001F, 0x0086001F, 0x008B001F,
    0x008C001F,   0x008F001F, 0x009B001F, 0x009C001F, 0x009D001F, 0x0080001F,
};

// Reading order for appointments. The raw numbers 0x10420040, 0x10430040 and 0x0044000B are the
// same ids as kEventStartTime, kEventEndTime and kEventAllDay.
constexpr std::array<uint32_t, 29> kEventIds = {
    kOidProperty, 0x0020001F, 0x00210013, 0x0022000B, 0x0028000B, 0x0029001F,
    0x002A0013,   0x10400013, 0x0041001F, 0x10420040, 0x10430040, 0x0044000B,
    0x00450013,   0x00460013, 0x00500013, 0x0051001F, 0x10300013, 0x10310040,
    0x10320040,   0x10330040, 0x10340040, 0x1035000B, 0x10360013, 0x10370013,
    0x10380013,   0x10390013, 0x103A0013, 0x103B0013, 0x103C0013,
};

}  // namespace

// The span views static storage, so it stays valid for the whole program.
std::span<const PimColumn> pim_columns() {
    return kColumns;
}

// Linear scan of the 54 entries. The returned pointer points into the static table. It is null for
// kOidProperty and for any id not listed.
const PimColumn* find_pim_column(uint32_t id) {
    for (const PimColumn& column : kColumns) {
        if (column.id == id) {
            return &column;
        }
    }
    return nullptr;
}

std::span<const uint32_t> contact_property_ids() {
    return kContactIds;
}

std::span<const uint32_t> event_property_ids() {
    return kEventIds;
}

}  // namespace platform
