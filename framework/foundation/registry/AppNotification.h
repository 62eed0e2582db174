#pragma once

#include <cstdint>

#include "framework/platform/registry/RegistryNotification.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// Programs started by registry changes. A registration outlives the program
// that made it: the device keeps it until it is stopped by name, and
// whichever process changes the watched value starts the program.

// Registers; the root is a root key's name exactly ("HKEY_CURRENT_USER"),
// the key a subkey of it. platform::kNotificationOk, kNotificationExists when
// a registration of that name (letter case ignored) is there already, or
// kNotificationFailed.
uint32_t registry_notify_app(const platform::RegistryNotification& registration);

// Removes the registration of that name: kNotificationOk, kNotificationMissing
// when there is none, or kNotificationFailed.
uint32_t registry_stop_notification(WStringView name);

}  // namespace foundation
