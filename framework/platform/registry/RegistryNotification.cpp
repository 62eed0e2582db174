/*
 * Derives what a registration needs when it fires or is stored: the store path of its watched key,
 * whether a newly written DWORD meets its condition, and its program and parameters taken from its
 * command line, which start_notified_program passes to the launcher.
 */
#include "framework/platform/registry/RegistryNotification.h"

#include "framework/platform/launcher/Launcher.h"

namespace platform {

// With root "HKLM" and key "Software\X" this gives "HKLM\Software\X"; an empty key leaves the root
// alone.
WString RegistryNotification::key_path() const {
    WString path = root;
    if (!key.empty()) {
        path += u'\\';
        path += key;
    }
    return path;
}

bool RegistryNotification::condition_met(const RegValue* written) const {
    if (!written || written->type != RegType::Dword || written->data.size() != 4) {
        return false;
    }
    const auto& b = written->data;
    // The four bytes are read little-endian, so 01 00 00 00 gives 1.
    const uint32_t number =
        uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    switch (condition) {
        case NotificationCondition::NotEqual:
            // Only masked bits count: with mask 0xFF and target 0, a written 0x100 masks to 0,
            // equals the target and starts nothing.
            return (number & mask) != (target & mask);
    }
    return false;
}

WString RegistryNotification::program() const {
    const auto args = split_command_line(command_line);
    return args.empty() ? WString() : args.front();
}

WString RegistryNotification::parameters() const {
    auto args = split_command_line(command_line);
    if (!args.empty()) {
        args.erase(args.begin());
    }
    // The registration's name goes last, after the command line's own parameters.
    if ((flags & kNoNameOnCommandLine) == 0) {
        args.push_back(name);
    }
    return join_command_line(args);
}

bool start_notified_program(const RegistryNotification& notification) {
    const WString program = notification.program();
    return !program.empty() && launch(program, notification.parameters());
}

}  // namespace platform
