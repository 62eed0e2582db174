#pragma once

#include <map>
#include <optional>
#include <vector>

#include "framework/platform/icons/IconTable.h"
#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// Icons of items by key. The cache owns every handle it was given and
// destroys them all when it goes; a key added again points at the new
// handle, and the old one stays held, unreferenced, until then.
class IconCache {
public:
    IconCache() = default;
    ~IconCache();
    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;

    // The handle of the key, none when the key has no icon.
    std::optional<platform::IconHandle> find(WStringView key) const;
    platform::IconHandle add(const WString& key, platform::IconHandle handle);

    // The key to index map as the settings cache file stores it.
    const std::map<WString, int32_t>& index() const { return index_; }
    size_t size() const { return handles_.size(); }
    // Points a key at an index already held; false (nothing changed) when
    // the index is outside the held handles.
    bool set_index(const WString& key, int32_t index);

private:
    std::vector<platform::IconHandle> handles_;
    std::map<WString, int32_t> index_;
};

}  // namespace panemo
