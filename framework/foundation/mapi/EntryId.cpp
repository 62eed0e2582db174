/*
 * Copies an entry id's bytes into the inline array when there are at most 16 of them, otherwise
 * into the heap vector; data() chooses the same way by size.
 */
#include "framework/foundation/mapi/EntryId.h"

#include <algorithm>

namespace foundation {

EntryId::EntryId(const uint8_t* bytes, size_t size) : size_(size) {
    if (size <= kInline) {
        std::copy(bytes, bytes + size, inline_.begin());
    } else {
        heap_.assign(bytes, bytes + size);
    }
}

bool EntryId::operator==(const EntryId& other) const {
    return size_ == other.size_ && std::equal(begin(), end(), other.begin());
}

}  // namespace foundation
