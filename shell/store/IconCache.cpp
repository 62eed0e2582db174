/*
 * Keeps every handle in a vector in the order added and maps each key to a position in it, so
 * several keys may share one handle and a key added again leaves its old handle held until
 * destruction.
 */
#include "shell/store/IconCache.h"

namespace panemo {

IconCache::~IconCache() {
    for (platform::IconHandle handle : handles_) {
        platform::IconTable::instance().destroy(handle);
    }
}

std::optional<platform::IconHandle> IconCache::find(WStringView key) const {
    auto it = index_.find(WString(key));
    if (it == index_.end()) {
        return std::nullopt;
    }
    return handles_[static_cast<size_t>(it->second)];
}

platform::IconHandle IconCache::add(const WString& key, platform::IconHandle handle) {
    handles_.push_back(handle);
    // The new handle's position, its index, is the last one.
    index_[key] = static_cast<int32_t>(handles_.size() - 1);
    return handle;
}

bool IconCache::set_index(const WString& key, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= handles_.size()) {
        return false;
    }
    index_[key] = index;
    return true;
}

}  // namespace panemo
