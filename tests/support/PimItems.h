#pragma once

#include <cstdint>
#include <vector>

#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/WString.h"

// Contacts and appointments written straight into the current device's
// store, as the device's own writers do.

inline platform::PimValue pim_text(uint32_t id, WString value) {
    return platform::PimValue{id, 0, 0, std::move(value)};
}

inline platform::PimValue pim_number(uint32_t id, int64_t value) {
    return platform::PimValue{id, 0, value, {}};
}

// The new item's oid; 0 when it could not be written.
inline uint32_t add_contact(const std::vector<platform::PimValue>& values) {
    platform::PimStore* store = platform::PimStore::current();
    return store ? store->add(platform::kContactsFolder, values) : 0;
}

inline uint32_t add_event(const std::vector<platform::PimValue>& values) {
    platform::PimStore* store = platform::PimStore::current();
    return store ? store->add(platform::kCalendarFolder, values) : 0;
}
