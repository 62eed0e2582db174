/*
 * Holds reads on the store current at construction and ends them on that same store; with no
 * store, does nothing.
 */
#include "framework/foundation/registry/RegistryReadScope.h"

#include "framework/platform/registry/RegistryStore.h"

namespace foundation {

RegistryReadScope::RegistryReadScope() : store_(platform::RegistryStore::current()) {
    if (store_) {
        store_->hold_reads();
    }
}

RegistryReadScope::~RegistryReadScope() {
    if (store_) {
        store_->end_held_reads();
    }
}

}  // namespace foundation
