/*
 * Keeps one process-wide table from lower-cased library file names to their export lists. provide
 * fills the table, and a Library looks its name up once when constructed, keeping a pointer to the
 * stored list.
 */
#include "framework/foundation/libraries/Library.h"

#include <map>
#include <mutex>

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/strings/Strings.h"

namespace foundation {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<WString, std::vector<Library::Export>> libraries;
};

// Built on first use, so provide works even when called while other files' statics are being
// initialised.
Registry& provided() {
    static Registry registry;
    return registry;
}

}  // namespace

Library::Library(WStringView path) {
    // Only the lower-cased file name is matched, so "\Windows\Phone.DLL" and "phone.dll" find the
    // same entry.
    const WString name = to_lower(file_name(expand_path(path)));
    Registry& registry = provided();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.libraries.find(name);
    if (it != registry.libraries.end()) {
        exports_ = &it->second;
    }
}

Library::Function Library::function(std::string_view name) const {
    if (!exports_) {
        return nullptr;
    }
    // A linear search; when two exports share a name, the first one wins.
    for (const Export& e : *exports_) {
        if (e.name == name) {
            return e.function;
        }
    }
    return nullptr;
}

void Library::provide(WStringView file_name, std::vector<Export> exports) {
    Registry& registry = provided();
    std::lock_guard lock(registry.mutex);
    registry.libraries[to_lower(file_name)] = std::move(exports);
}

}  // namespace foundation
