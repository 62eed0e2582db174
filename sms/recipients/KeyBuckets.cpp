/*
 * Groups list positions by the last 7 characters of a key, or by the whole key when it is shorter,
 * so every key number_match could pair lands in one bucket. For example, "0612345678" and
 * "612345678" both fall in "2345678".
 */
#include "sms/recipients/KeyBuckets.h"

namespace pellow {

namespace {

constexpr size_t kShortestTail = 7;

}  // namespace

WStringView KeyBuckets::bucket_of(WStringView key) {
    return key.size() >= kShortestTail ? key.substr(key.size() - kShortestTail) : key;
}

void KeyBuckets::add(WStringView key, size_t position) {
    buckets_[WString(bucket_of(key))].push_back(position);
}

const std::vector<size_t>* KeyBuckets::candidates(WStringView key) const {
    const auto found = buckets_.find(WString(bucket_of(key)));
    return found == buckets_.end() ? nullptr : &found->second;
}

}  // namespace pellow
