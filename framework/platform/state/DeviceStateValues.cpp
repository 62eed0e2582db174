/*
 * Reads and writes single values of the registry store that RegistryStore::current() returns,
 * either under the device state key or under any key. DWORDs are stored as four little-endian
 * bytes and strings as UTF-16 little-endian units ending in a zero unit, so each reader undoes
 * what its writer produces. Every function fails, returning nothing or false, when no store is
 * current; the readers also fail on a missing value or one of another type.
 */
#include "framework/platform/state/DeviceStateValues.h"

#include "framework/platform/registry/RegistryStore.h"

namespace platform {

std::optional<uint32_t> read_registry_dword(WStringView key, WStringView name) {
    RegistryStore* store = RegistryStore::current();
    // Kept, so that the readers the status icons call on every tick
    // allocate nothing once warm.
    thread_local RegValue value;
    // A DWORD value whose data is not exactly four bytes, for example three, is treated like a
    // missing value.
    if (!store || !store->get(key, name, value) || value.type != RegType::Dword ||
        value.data.size() != 4) {
        return std::nullopt;
    }
    // The bytes 78 56 34 12 give 0x12345678.
    return uint32_t{value.data[0]} | uint32_t{value.data[1]} << 8 | uint32_t{value.data[2]} << 16 |
           uint32_t{value.data[3]} << 24;
}

bool write_registry_dword(WStringView key, WStringView name, uint32_t value) {
    RegistryStore* store = RegistryStore::current();
    if (!store) {
        return false;
    }
    RegValue stored{RegType::Dword,
                    {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                     static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)}};
    return store->set(key, name, stored);
}

std::optional<uint32_t> read_device_dword(WStringView name) {
    return read_registry_dword(kDeviceStateKey, name);
}

bool write_device_dword(WStringView name, uint32_t value) {
    return write_registry_dword(kDeviceStateKey, name, value);
}

std::optional<WString> read_device_string(WStringView name) {
    RegistryStore* store = RegistryStore::current();
    RegValue value;
    if (!store || !store->get(kDeviceStateKey, name, value) || value.type != RegType::String) {
        return std::nullopt;
    }
    WString text;
    // Pairs of bytes become units; an odd trailing byte is dropped, and a value with no zero unit
    // still yields all its units.
    for (size_t i = 0; i + 1 < value.data.size(); i += 2) {
        const auto unit = static_cast<WChar>(value.data[i] | value.data[i + 1] << 8);
        if (unit == 0) {
            break;
        }
        text += unit;
    }
    return text;
}

bool write_device_string(WStringView name, WStringView text) {
    RegistryStore* store = RegistryStore::current();
    if (!store) {
        return false;
    }
    RegValue stored{RegType::String, {}};
    for (const WChar unit : text) {
        stored.data.push_back(static_cast<uint8_t>(unit));
        stored.data.push_back(static_cast<uint8_t>(unit >> 8));
    }
    // This is the terminating zero unit that the reader stops at.
    stored.data.insert(stored.data.end(), {0, 0});
    return store->set(kDeviceStateKey, name, stored);
}

}  // namespace platform
