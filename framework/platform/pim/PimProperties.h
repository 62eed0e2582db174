#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The folders of the personal-information store.
constexpr uint32_t kCalendarFolder = 9;
constexpr uint32_t kContactsFolder = 10;

// Flag of a property that the item has no value for.
constexpr uint32_t kPropertyNotFound = 0x100;
// The property that names the item itself.
constexpr uint32_t kOidProperty = 0x10000066;

// Properties that programs, the device tool and tests write or look at by
// name.
constexpr uint32_t kContactFileAs = 0x0080001F;
constexpr uint32_t kContactFirstName = 0x0082001F;
constexpr uint32_t kContactLastName = 0x0084001F;
constexpr uint32_t kContactCompany = 0x008A001F;
constexpr uint32_t kContactEmail1 = 0x0090001F;
constexpr uint32_t kContactMobileTel = 0x0096001F;
constexpr uint32_t kContactBusinessTel = 0x0097001F;
constexpr uint32_t kContactHomeTel = 0x0099001F;
constexpr uint32_t kContactBusinessFax = 0x009B001F;
constexpr uint32_t kEventSubject = 0x0020001F;
constexpr uint32_t kEventAllDay = 0x0044000B;
constexpr uint32_t kEventStartTime = 0x10420040;
constexpr uint32_t kEventEndTime = 0x10430040;

// The kind of a property is the low 16 bits of its id.
enum class PimKind : uint16_t { Text = 0x1F, Int32 = 0x13, Flag = 0x0B, FileTime = 0x40 };

constexpr uint16_t property_kind_code(uint32_t id) {
    return static_cast<uint16_t>(id & 0xFFFF);
}

// A property the store keeps in a column of its own.
struct PimColumn {
    uint32_t id;
    const char* column;
};

// Every property the store keeps, contacts and appointments alike; ids do not
// overlap between the two. Not the oid, which is the row's key.
std::span<const PimColumn> pim_columns();
// The column of a property id, null when the store does not keep it.
const PimColumn* find_pim_column(uint32_t id);

// The properties a contact is read with, in reading order.
std::span<const uint32_t> contact_property_ids();
// The properties an appointment is read with, in reading order.
std::span<const uint32_t> event_property_ids();

}  // namespace platform
