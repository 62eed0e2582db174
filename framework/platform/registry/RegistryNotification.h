#pragma once

#include <cstdint>

#include "framework/platform/registry/RegistryStore.h"
#include "framework/platform/text/WString.h"

namespace platform {

// How a watched value is compared with the registration's target. Kept as the
// number stored in the registry database, so that more kinds can be added
// without changing its rows.
enum class NotificationCondition : uint32_t { NotEqual = 2 };

// Results of registering and stopping, as the phone reports them.
constexpr uint32_t kNotificationOk = 0;
constexpr uint32_t kNotificationExists = 0x800704DA;
constexpr uint32_t kNotificationMissing = 0x80070002;
constexpr uint32_t kNotificationFailed = 0x80004005;

// The flag that keeps the registration's name off the started command line.
constexpr uint32_t kNoNameOnCommandLine = 0x1;

// A program to start whenever a registry value changes to one that meets a
// condition. The name identifies the registration (compared without regard
// to case); root and key together name the watched key.
struct RegistryNotification {
    WString name;
    WString root;
    WString key;
    WString value;
    NotificationCondition condition{NotificationCondition::NotEqual};
    uint32_t mask{0xFFFFFFFF};
    uint32_t target{0};
    // A phone command line: the device path of the program, then its
    // parameters.
    WString command_line;
    uint32_t flags{0};

    // The registry store's name of the watched key ("root\key").
    WString key_path() const;
    // Whether a value written to the watched name meets the condition. A
    // number is compared only with a DWORD value; a value of another kind,
    // or none (the value was removed), meets no condition.
    bool condition_met(const RegValue* value) const;
    // The parameters the program starts with: those of the command line,
    // followed by the name unless the flags keep it off.
    WString parameters() const;
    // The program of the command line (its first argument).
    WString program() const;
};

// Starts the registration's program through the launcher; false when there
// is nothing to start.
bool start_notified_program(const RegistryNotification& notification);

}  // namespace platform
