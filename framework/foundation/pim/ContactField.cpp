/*
 * Maps contact field type numbers to a kind (phone, email, web, other) and to a label, using fixed
 * ranges and a name table indexed by the type number.
 */
#include "framework/foundation/pim/ContactField.h"

namespace foundation {

namespace {

// The entries follow the enum's numbering, so index 5 is "CarTel". There are 24 entries, covering
// types 0-23.
constexpr const char16_t* kTypeNames[] = {
    u"Mobile",   u"BusinessTel", u"Business2Tel",   u"HomeTel",       u"Home2Tel",
    u"CarTel",   u"RadioTel",    u"CompanyMainTel", u"AssistantTel",  u"Email1",
    u"Email2",   u"Email3",      u"WebPage",        u"MiddleName",    u"Suffix",
    u"NickName", u"Department",  u"JobTitle",       u"AssistantName", u"BusinessFax",
    u"HomeFax",  u"PagerNumber", u"FileAs",         u"Unknown",
};

}  // namespace

ContactFieldKind contact_field_kind(ContactFieldType type) {
    const auto number = static_cast<int32_t>(type);
    if (number >= 0 && number <= 8) {
        return ContactFieldKind::PHONE;
    }
    if (number >= 9 && number <= 11) {
        return ContactFieldKind::EMAIL;
    }
    // Types 13-23, and any number outside 0-12, map to OTHER.
    return number == 12 ? ContactFieldKind::WEB : ContactFieldKind::OTHER;
}

const char16_t* contact_type_name(int32_t type) {
    constexpr int32_t kCount = sizeof kTypeNames / sizeof kTypeNames[0];
    // The range check covers negative numbers and numbers from 24 upward.
    return type >= 0 && type < kCount ? kTypeNames[type] : u"Unknown";
}

}  // namespace foundation
