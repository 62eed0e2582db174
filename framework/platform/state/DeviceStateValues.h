#pragma once

#include <cstdint>
#include <optional>

#include "framework/platform/text/WString.h"

namespace platform {

// The device's own state that the phone keeps inside its system services
// (power, memory, the Bluetooth stack's mode, the sound of all events, the
// power state): values of one registry key, so that every process and the
// device tool see the same state and a change is atomic. The values the
// programs read from the registry themselves (Wi-Fi, signal, unread counts,
// ...) stay where the programs look for them.
inline constexpr WStringView kDeviceStateKey = u"HKEY_LOCAL_MACHINE\\System\\Ostrel\\Device";

// A DWORD of that key; nothing when it is missing or of another kind.
std::optional<uint32_t> read_device_dword(WStringView name);
bool write_device_dword(WStringView name, uint32_t value);
std::optional<WString> read_device_string(WStringView name);
bool write_device_string(WStringView name, WStringView text);

// The same for any key (the tool sets the values the programs read).
std::optional<uint32_t> read_registry_dword(WStringView key, WStringView name);
bool write_registry_dword(WStringView key, WStringView name, uint32_t value);

}  // namespace platform
