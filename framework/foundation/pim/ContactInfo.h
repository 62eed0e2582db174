#pragma once

#include <cstdint>
#include <vector>

#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/pim/ContactField.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// One contact as the programs see it: its oid in the store (0 = none), its
// names and company (empty when the store has none), the fields that have a
// value in the order of the contact's property list, and a picture the
// shell fills with the photo.
struct ContactInfo {
    uint32_t oid = 0;
    WString first_name;
    WString last_name;
    WString company;
    Picture picture;
    std::vector<ContactField> fields;
};

}  // namespace foundation
