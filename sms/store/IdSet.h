#pragma once

#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/foundation/io/ByteBuffer.h"
#include "sms/PellowNamespace.h"

namespace pellow {

// A set of entry ids: a scan looks up every id of a folder, so the ids are
// hashed rather than compared.
class IdSet {
public:
    void reserve(size_t n) { ids_.reserve(n); }
    void add(ByteBuffer id) { ids_.push_back(std::move(id)); }
    // Call once every id is added, before contains; the ids are hashed only
    // when something is looked up.
    void index() {
        set_.reserve(ids_.size());
        for (const ByteBuffer& id : ids_) {
            set_.insert(view(id));
        }
    }
    bool contains(const ByteBuffer& id) const { return set_.count(view(id)) != 0; }
    const std::vector<ByteBuffer>& ids() const { return ids_; }
    // The ids, in the order added; the set is left empty.
    std::vector<ByteBuffer> take_ids() {
        set_.clear();
        return std::move(ids_);
    }

private:
    static std::string_view view(const ByteBuffer& id) {
        return {reinterpret_cast<const char*>(id.bytes()), static_cast<size_t>(id.length())};
    }

    std::vector<ByteBuffer> ids_;
    std::unordered_set<std::string_view> set_;
};

}  // namespace pellow
