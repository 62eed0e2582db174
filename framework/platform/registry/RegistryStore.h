#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/platform/text/WString.h"

namespace platform {

struct RegistryNotification;

// Value kinds with the phone's type codes, stored as they are.
enum class RegType : uint32_t { None = 0, String = 1, Binary = 3, Dword = 4 };

struct RegValue {
    RegType type = RegType::None;
    // The value's bytes as the phone stores them: a DWORD as 4 bytes
    // little-endian, a string as UTF-16LE code units with the terminating zero.
    std::vector<uint8_t> data;
};

// The registry of a device on SQLite. A key is named by its full path, root
// first ("HKEY_CURRENT_USER\Software\Ostrel"); key and value names compare
// without regard to case and keep the case they were first written with.
// Several processes may read and write one store at once. Nothing here logs
// (the log itself reads the registry).
class RegistryStore {
public:
    // The store of the current device, opened on first use and reopened when
    // the process switches devices. Null when the database cannot be opened.
    static RegistryStore* current();

    // Opens (creating when missing) the database file.
    static std::unique_ptr<RegistryStore> open(const std::filesystem::path& file);
    ~RegistryStore();

    // Reads a value; false when the key or the value is missing. Never
    // creates anything. Into a reused out, a read allocates nothing.
    bool get(WStringView key, WStringView name, RegValue& out);
    // The reads until the matching end_held_reads share one read
    // transaction: one snapshot, the file's locks taken once. Pairs nest; a
    // write in between ends the transaction (later reads each take their
    // own).
    void hold_reads();
    void end_held_reads();
    // Creates the key and its parents when missing and sets the value, in one
    // transaction. When that changed the value, the registrations watching it
    // whose condition the new value meets start their programs, after the
    // commit; removing a value checks them the same way.
    bool set(WStringView key, WStringView name, const RegValue& value);
    // Sets the value that `value` gives, asked inside the write transaction:
    // of two writers at once the later one asks later, so a value drawn from
    // another store is never overwritten by an older one. Nothing is written
    // when it gives nothing or the value it gives is there already; the
    // registrations are checked as by set. False when the write failed.
    bool set_computed(WStringView key, WStringView name,
                      const std::function<std::optional<RegValue>()>& value);
    enum class Removal { Removed, NoKey, NoValue, Failed };
    Removal remove_value(WStringView key, WStringView name);

    // Registrations of programs to start on changes (RegistryNotification.h):
    // kNotificationOk, kNotificationExists when the name is taken (letter
    // case ignored), kNotificationMissing when there is no such name to
    // remove, kNotificationFailed.
    uint32_t add_notification(const RegistryNotification& notification);
    uint32_t remove_notification(WStringView name);
    // In name order.
    std::vector<RegistryNotification> notifications();
    bool key_exists(WStringView key);
    // Creates the key and its parents; true when it exists afterwards.
    bool create_key(WStringView key);
    // Names as written, in case-insensitive order.
    std::vector<WString> subkeys(WStringView key);
    std::vector<WString> value_names(WStringView key);

private:
    struct Impl;
    explicit RegistryStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
