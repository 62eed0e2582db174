#pragma once

#include <unordered_map>
#include <vector>

#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"

namespace pellow {

// Positions of keys in a list, grouped so that the keys that may
// number_match a given key are found without walking the whole list: two
// keys of 7 characters or more match only when their last 7 are equal, and
// a shorter key matches only itself.
class KeyBuckets {
public:
    void clear() { buckets_.clear(); }
    // Positions must be added in ascending order.
    void add(WStringView key, size_t position);
    // The positions of the keys that may match, ascending; null when none.
    const std::vector<size_t>* candidates(WStringView key) const;

private:
    static WStringView bucket_of(WStringView key);

    std::unordered_map<WString, std::vector<size_t>> buckets_;
};

}  // namespace pellow
