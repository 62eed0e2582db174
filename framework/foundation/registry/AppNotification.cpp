/*
 * Passes registrations to the current registry store and fails with kNotificationFailed when there
 * is none. Registering also requires the root to be a bare root key name.
 */
#include "framework/foundation/registry/AppNotification.h"

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/registry/RegistryStore.h"

namespace foundation {

uint32_t registry_notify_app(const platform::RegistryNotification& registration) {
    // A root's name alone: the store's name of it is the name itself.
    const WString& root = registration.root;
    // A name that only starts with a root, as "HKEY_USERSX", maps to "HKEY_USERS" and is refused.
    // An unknown root maps to nothing and is refused as well.
    const bool is_root = root.find(u'\\') == WString::npos && registry_store_key(root) == root;
    platform::RegistryStore* store = platform::RegistryStore::current();
    if (!is_root || !store) {
        return platform::kNotificationFailed;
    }
    return store->add_notification(registration);
}

uint32_t registry_stop_notification(WStringView name) {
    platform::RegistryStore* store = platform::RegistryStore::current();
    return store ? store->remove_notification(name) : platform::kNotificationFailed;
}

}  // namespace foundation
