#pragma once

#include <cstdint>

#include "framework/platform/text/WString.h"

namespace foundation {

// What a contact field holds, derived from its type.
enum class ContactFieldKind : int32_t { PHONE = 0, EMAIL = 1, WEB = 2, OTHER = 4 };

// The type of a contact field; its number is the field's place in the
// contact's property list after the names (see ContactField::type_name).
enum class ContactFieldType : int32_t {
    Mobile = 0,
    BusinessTel = 1,
    Business2Tel = 2,
    HomeTel = 3,
    Home2Tel = 4,
    CarTel = 5,
    RadioTel = 6,
    CompanyMainTel = 7,
    AssistantTel = 8,
    Email1 = 9,
    Email2 = 10,
    Email3 = 11,
    WebPage = 12,
    MiddleName = 13,
    Suffix = 14,
    NickName = 15,
    Department = 16,
    JobTitle = 17,
    AssistantName = 18,
    BusinessFax = 19,
    HomeFax = 20,
    PagerNumber = 21,
    FileAs = 22,
    Unknown = 23,
};

// PHONE for types 0-8, EMAIL for 9-11, WEB for 12, OTHER for any other
// number, negative ones too.
ContactFieldKind contact_field_kind(ContactFieldType type);
// The name of a type number ("Mobile", "HomeTel", ...); "Unknown" outside
// 0-23. The shell shows these as labels and looks them up in its language
// table.
const char16_t* contact_type_name(int32_t type);

// One value of a contact: a phone number, an address, a page or another text.
struct ContactField {
    ContactFieldKind kind = ContactFieldKind::OTHER;
    ContactFieldType type = ContactFieldType::Unknown;
    WString value;

    const char16_t* type_name() const { return contact_type_name(static_cast<int32_t>(type)); }
    friend bool operator==(const ContactField&, const ContactField&) = default;
};

}  // namespace foundation
