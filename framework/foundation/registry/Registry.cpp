#include "framework/foundation/registry/Registry.h"

#include <array>
#include <optional>

#include "framework/platform/registry/RegistryStore.h"

namespace foundation {

using platform::RegistryStore;
using platform::RegType;
using platform::RegValue;

namespace {

// Tested in this order, each as an exact, case-sensitive prefix.
constexpr std::array<WStringView, 4> kRoots = {
    u"HKEY_CLASSES_ROOT",
    u"HKEY_LOCAL_MACHINE",
    u"HKEY_USERS",
    u"HKEY_CURRENT_USER",
};

// The store's name of a key path written into key; false (key untouched)
// when the path has no recognised root.
bool store_key_into(WStringView path, WString& key) {
    for (const WStringView root : kRoots) {
        if (path.starts_with(root)) {
            key.assign(root);
            if (path.size() > root.size() + 1) {
                key += u'\\';
                key += path.substr(root.size() + 1);
            }
            return true;
        }
    }
    return false;
}

// A thread's reads share these buffers, so that once warm a read allocates
// nothing: the status icons read a dozen values on every tick.
struct ReadBuffers {
    WString key;
    RegValue value;
};

ReadBuffers& read_buffers() {
    thread_local ReadBuffers buffers;
    return buffers;
}

}  // namespace

std::optional<WString> registry_store_key(WStringView path) {
    WString key;
    if (!store_key_into(path, key)) {
        return std::nullopt;
    }
    return key;
}

namespace {

// The value read, valid until the thread's next read; null when there is none.
const RegValue* read_value(WStringView path, WStringView name) {
    ReadBuffers& buffers = read_buffers();
    if (!store_key_into(path, buffers.key)) {
        return nullptr;
    }
    RegistryStore* store = RegistryStore::current();
    return store && store->get(buffers.key, name, buffers.value) ? &buffers.value : nullptr;
}

bool write_value(WStringView path, WStringView name, const RegValue& value) {
    const auto key = registry_store_key(path);
    if (!key) {
        return false;
    }
    RegistryStore* store = RegistryStore::current();
    return store && store->set(*key, name, value);
}

}  // namespace

bool registry_read_dword(WStringView path, WStringView name, uint32_t& out) {
    const RegValue* value = read_value(path, name);
    if (!value || value->type != RegType::Dword || value->data.size() != 4) {
        return false;
    }
    const std::vector<uint8_t>& data = value->data;
    out = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
          uint32_t(data[3]) << 24;
    return true;
}

bool registry_read_bool(WStringView path, WStringView name, bool* out) {
    uint32_t value = 0;
    if (!registry_read_dword(path, name, value)) {
        return false;
    }
    if (out) {
        *out = value != 0;
    }
    return true;
}

bool registry_read_string(WStringView path, WStringView name, WString& out) {
    const RegValue* value = read_value(path, name);
    // A value with no bytes is an empty string whatever its kind.
    if (!value || (!value->data.empty() && value->type != RegType::String)) {
        return false;
    }
    // Whole little-endian units only; a stray odd byte is not part of the
    // text. Written into out's own buffer: a reused string allocates nothing.
    const std::vector<uint8_t>& data = value->data;
    out.clear();
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const WChar unit = WChar(data[i] | data[i + 1] << 8);
        if (unit == 0) {
            break;
        }
        out += unit;
    }
    return true;
}

bool registry_read_binary_view(WStringView path, WStringView name, std::span<const uint8_t>& out) {
    const RegValue* value = read_value(path, name);
    if (!value || (!value->data.empty() && value->type != RegType::Binary)) {
        return false;
    }
    out = value->data;
    return true;
}

bool registry_read_binary(WStringView path, WStringView name, ByteBuffer& out) {
    std::span<const uint8_t> bytes;
    if (!registry_read_binary_view(path, name, bytes)) {
        return false;
    }
    out = bytes.empty() ? ByteBuffer() : ByteBuffer(static_cast<int>(bytes.size()), bytes.data());
    return true;
}

bool registry_write_dword(WStringView path, WStringView name, uint32_t value) {
    return write_value(
        path, name,
        {RegType::Dword,
         {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)}});
}

bool registry_write_string(WStringView path, WStringView name, WStringView text) {
    // The phone stores a zero-terminated string, so an embedded zero ends it.
    text = text.substr(0, text.find(u'\0'));
    RegValue value{RegType::String, {}};
    value.data.reserve((text.size() + 1) * 2);
    for (const WChar unit : text) {
        value.data.push_back(uint8_t(unit));
        value.data.push_back(uint8_t(unit >> 8));
    }
    value.data.insert(value.data.end(), {0, 0});
    return write_value(path, name, value);
}

bool registry_delete_value(WStringView path, WStringView name) {
    const auto key = registry_store_key(path);
    if (!key) {
        return false;
    }
    RegistryStore* store = RegistryStore::current();
    if (!store) {
        return false;
    }
    const auto removal = store->remove_value(*key, name);
    return removal == RegistryStore::Removal::Removed || removal == RegistryStore::Removal::NoKey;
}

int get_missed_call_count() {
    uint32_t count = 0;
    registry_read_dword(u"HKEY_CURRENT_USER\\System\\State\\Phone", u"Missed Call Count", count);
    return static_cast<int>(count);
}

}  // namespace foundation
