/*
 * Implements the state set, get and list subcommands over the device state that programs read.
 * Keys are looked up in three tables in a fixed order: registry DWORDs with an allowed range,
 * registry strings, and service keys whose setter and getter are function pointers into the
 * platform services or the registry store. Every setter answers an optional<bool>: nothing for a
 * value it does not take, else whether the write worked. set_state turns that answer into a
 * SetResult, and state_command reports it as success, a usage error or a tool failure. Getters
 * format each value as text, using "missing" where a registry value is absent.
 */
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/registry/RegistryStore.h"
#include "framework/platform/state/BluetoothStack.h"
#include "framework/platform/state/MemoryStatus.h"
#include "framework/platform/state/PowerStatus.h"
#include "framework/platform/state/SoundService.h"
#include "framework/platform/state/SystemPower.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/ListEscape.h"

using namespace foundation;

// ostrel-device state set|get|list: the phone's state as the programs read it.
// Each key writes where the phone keeps that state: the system state values
// of the registry, or the device's own services (power, memory, Bluetooth
// stack, sound, display), through the same code the programs call.

namespace {

using platform::utf16_to_utf8;
using platform::utf8_to_utf16;

// Reads decimal, or hexadecimal after a lowercase "0x", and accepts the text only when all of it
// is consumed and the value lies in [low, high]. For example, "0x1F" gives 31, while "12a", "+5",
// "0X1F" and "" give nothing. A leading minus parses in decimal, which is how weather-code takes
// -1.
std::optional<int64_t> number(const std::string& text, int64_t low, int64_t high) {
    int64_t value = 0;
    const bool hex = text.starts_with("0x");
    const char* first = text.data() + (hex ? 2 : 0);
    const auto parsed = std::from_chars(first, text.data() + text.size(), value, hex ? 16 : 10);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() ||
        value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A DWORD of the system state that the programs read themselves.
struct DwordValue {
    const char* key;
    const char16_t* path;
    const char16_t* name;
    // The range is inclusive and is checked on set; a negative low also makes dword_text print the
    // stored value as signed.
    int64_t low;
    int64_t high;
};

// A value outside its range is rejected as a bad value before anything is written. weather-code -1
// is stored as 0xFFFFFFFF and reads back as -1.
constexpr DwordValue kDwordValues[] = {
    {"signal", u"HKEY_LOCAL_MACHINE\\System\\State\\Phone", u"Signal Strength Raw", 0, 100},
    {"cradled", u"HKEY_LOCAL_MACHINE\\System\\State\\Hardware", u"Cradled", 0, 1},
    {"missed-calls", u"HKEY_CURRENT_USER\\System\\State\\Phone", u"Missed Call Count", 0,
     UINT32_MAX},
    {"unread-email", u"HKEY_CURRENT_USER\\System\\State\\Messages\\TotalEmail\\Unread", u"Count", 0,
     UINT32_MAX},
    {"unread-im", u"HKEY_LOCAL_MACHINE\\Services\\Windows Live\\Plugins\\Messaging\\IMCall",
     u"UnreadCount", 0, UINT32_MAX},
    {"active-tasks", u"HKEY_CURRENT_USER\\System\\State\\Tasks", u"Active", 0, UINT32_MAX},
    {"lock", u"HKEY_LOCAL_MACHINE\\System\\State", u"Lock", 0, 2},
    {"weather-code", u"HKEY_CURRENT_USER\\Software\\Ostrel\\Weather", u"TopCode", -1, 47},
    {"weather-icon", u"HKEY_CURRENT_USER\\Software\\Ostrel\\Weather", u"Icon", 0, 1},
};

// A string of the system state; an empty text removes it.
struct StringValue {
    const char* key;
    const char16_t* path;
    const char16_t* name;
};

constexpr StringValue kStringValues[] = {
    {"operator", u"HKEY_LOCAL_MACHINE\\System\\State\\Phone", u"Current Operator Name"},
    {"weather-top", u"HKEY_CURRENT_USER\\Software\\Ostrel\\Weather", u"Top"},
    {"weather-temp", u"HKEY_CURRENT_USER\\Software\\Ostrel\\Weather", u"TopTemp"},
};

// The three clocks that set_alarms and alarms_text handle, in this order; only the first one can
// be switched on.
constexpr const char16_t* kClocks[] = {u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Clock\\0",
                                       u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Clock\\1",
                                       u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Clock\\2"};

std::string dword_text(const DwordValue& value) {
    uint32_t stored = 0;
    if (!registry_read_dword(value.path, value.name, stored)) {
        return "missing";
    }
    return value.low < 0 ? std::to_string(static_cast<int32_t>(stored)) : std::to_string(stored);
}

std::string string_text(const StringValue& value) {
    WString text;
    return registry_read_string(value.path, value.name, text) ? escape_field(utf16_to_utf8(text))
                                                              : "missing";
}

struct FlagName {
    const char* name;
    uint8_t bit;
};

constexpr FlagName kBatteryFlags[] = {{"high", platform::kBatteryFlagHigh},
                                      {"low", platform::kBatteryFlagLow},
                                      {"critical", platform::kBatteryFlagCritical},
                                      {"charging", platform::kBatteryFlagCharging},
                                      {"no-battery", platform::kBatteryFlagNoBattery}};

// "charging,low", "unknown", "none" or a number.
std::optional<uint8_t> battery_flags(const std::string& text) {
    // "unknown", "none" and a number from 0 to 255 are tried first. Otherwise the text is split on
    // commas and each named bit is ORed in, so "charging,low" sets both bits and a repeated name
    // changes nothing. Any unknown or empty word, as in "low," or an empty text, rejects the whole
    // value.
    if (text == "unknown") {
        return platform::kBatteryFlagUnknown;
    }
    if (text == "none") {
        return 0;
    }
    if (const auto value = number(text, 0, 255)) {
        return static_cast<uint8_t>(*value);
    }
    uint8_t flags = 0;
    size_t at = 0;
    // The <= makes the loop also check the word after the last comma, and the single empty word of
    // an empty text.
    while (at <= text.size()) {
        const size_t end = std::min(text.find(',', at), text.size());
        const std::string word = text.substr(at, end - at);
        bool known = false;
        for (const FlagName& flag : kBatteryFlags) {
            if (word == flag.name) {
                flags |= flag.bit;
                known = true;
            }
        }
        if (!known) {
            return std::nullopt;
        }
        at = end + 1;
    }
    return flags;
}

// Only the exact unknown value prints "unknown". Otherwise the named bits are joined in table
// order, so bits outside kBatteryFlags are not shown and a value with none of the named bits
// prints "none".
std::string battery_flags_text(uint8_t flags) {
    if (flags == platform::kBatteryFlagUnknown) {
        return "unknown";
    }
    std::string text;
    for (const FlagName& flag : kBatteryFlags) {
        if (flags & flag.bit) {
            if (!text.empty()) {
                text += ',';
            }
            text += flag.name;
        }
    }
    return text.empty() ? "none" : text;
}

// A word other than on, off or missing gives nothing before the store is touched. A missing store
// or any failed write gives false, and clocks already changed stay changed. "on" writes the single
// byte 1 to clock 0 and 0 to the others, and "off" writes 0 to all three. "missing" removes the
// value, and a value that is already absent does not count as a failure.
std::optional<bool> set_alarms(const std::string& value) {
    if (value != "on" && value != "off" && value != "missing") {
        return std::nullopt;
    }
    platform::RegistryStore* store = platform::RegistryStore::current();
    if (!store) {
        return false;
    }
    for (size_t i = 0; i < std::size(kClocks); ++i) {
        const bool ok = value == "missing"
                            ? store->remove_value(kClocks[i], u"AlarmFlags") !=
                                  platform::RegistryStore::Removal::Failed
                            : store->set(kClocks[i], u"AlarmFlags",
                                         {platform::RegType::Binary,
                                          {static_cast<uint8_t>(value == "on" && i == 0 ? 1 : 0)}});
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Prints each clock's AlarmFlags bytes as lowercase hex, separated by spaces, or "missing" when
// the value or the store is absent; after "state set alarms on" this reads "01 00 00".
std::string alarms_text() {
    platform::RegistryStore* store = platform::RegistryStore::current();
    std::string text;
    for (const char16_t* clock : kClocks) {
        platform::RegValue value;
        std::string flags = "missing";
        if (store && store->get(clock, u"AlarmFlags", value)) {
            flags.clear();
            for (const uint8_t byte : value.data) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", byte);
                flags += hex;
            }
        }
        text += (text.empty() ? "" : " ") + flags;
    }
    return text;
}

}  // namespace

namespace {

// The keys with their own rules: the device's services, and values that are
// more than one number.
struct ServiceValue {
    const char* key;
    // Nothing when the value is not one the key takes, else whether it was
    // written.
    std::optional<bool> (*set)(const std::string& value);
    // Setters and getters are captureless lambdas or plain functions, so they convert to these
    // pointers.
    std::string (*get)();
};

// What a setter answers: nothing for a value it does not take.
template <typename T, typename Write>
std::optional<bool> written(const std::optional<T>& parsed, Write write) {
    // An empty parse skips the write and yields nothing, which is reported as a bad value;
    // otherwise the bool from write tells done from failed.
    return parsed ? std::optional<bool>(write(*parsed)) : std::nullopt;
}

const char* const kBluetoothModes[] = {"off", "on", "discoverable"};
const char* const kProfiles[] = {"ring", "file", "vibrate", "silent"};

// The position of value in words is the number passed on, so the table order fixes the numbers:
// for Bluetooth, off is 0, on is 1 and discoverable is 2.
template <size_t N>
std::optional<uint32_t> word_index(const char* const (&words)[N], const std::string& value) {
    for (size_t i = 0; i < N; ++i) {
        if (value == words[i]) {
            return static_cast<uint32_t>(i);
        }
    }
    return std::nullopt;
}

// This table is searched after the DWORD and string tables, so a key that also appeared in one of
// those would be served from there instead.
const ServiceValue kServiceValues[] = {
    {"battery",
     [](const std::string& v) {
         // Percent and flags are set together, so each of the two battery setters reads the
         // current other half back and passes it on unchanged; "unknown" writes 255.
         const auto level = v == "unknown" ? std::optional<int64_t>(255) : number(v, 0, 100);
         return written(level, [](int64_t value) {
             return platform::set_battery_state(static_cast<uint8_t>(value),
                                                platform::get_system_power_status().battery_flag);
         });
     },
     [] {
         const uint8_t level = platform::get_system_power_status().battery_life_percent;
         return level == platform::kBatteryLifeUnknown ? std::string("unknown")
                                                       : std::to_string(level);
     }},
    {"battery-flags",
     [](const std::string& v) {
         return written(battery_flags(v), [](uint8_t flags) {
             return platform::set_battery_state(
                 platform::get_system_power_status().battery_life_percent, flags);
         });
     },
     [] { return battery_flags_text(platform::get_system_power_status().battery_flag); }},
    {"memory",
     [](const std::string& v) {
         return written(number(v, 0, 100), [](int64_t load) {
             return platform::set_memory_load(static_cast<uint32_t>(load));
         });
     },
     [] { return std::to_string(platform::get_memory_status().memory_load); }},
    {"virtual-memory",
     [](const std::string& v) {
         return written(number(v, 0, 100), [](int64_t load) {
             return platform::set_virtual_memory_load(static_cast<uint32_t>(load));
         });
     },
     [] { return std::to_string(platform::virtual_memory_load()); }},
    {"bluetooth",
     [](const std::string& v) {
         return written(word_index(kBluetoothModes, v), platform::bth_set_mode);
     },
     [] {
         uint32_t mode = 0;
         platform::bth_get_mode(mode);
         // Mode numbers outside the table print "?".
         return std::string(mode < std::size(kBluetoothModes) ? kBluetoothModes[mode] : "?");
     }},
    {"wifi",
     [](const std::string& v) {
         // "on" writes 17 and "off" writes 0, and any other number up to UINT32_MAX is stored as
         // given. The getter tests only the 0x10 bit, which 17 has set, so "on" reads back as "on
         // (17)".
         const auto value = v == "on"    ? std::optional<int64_t>(17)
                            : v == "off" ? std::optional<int64_t>(0)
                                         : number(v, 0, UINT32_MAX);
         return written(value, [](int64_t wifi) {
             return registry_write_dword(platform::kHardwareStateKey, u"WiFi",
                                         static_cast<uint32_t>(wifi));
         });
     },
     [] {
         uint32_t value = 0;
         if (!registry_read_dword(platform::kHardwareStateKey, u"WiFi", value)) {
             return std::string("missing");
         }
         return std::string((value & 0x10) ? "on" : "off") + " (" + std::to_string(value) + ")";
     }},
    {"profile",
     [](const std::string& v) {
         return written(word_index(kProfiles, v), [](uint32_t type) {
             platform::SoundFile sound;
             // The profile's position in kProfiles becomes the SoundType, and it is applied to
             // kSoundEventAll.
             sound.type = static_cast<platform::SoundType>(type);
             return platform::set_sound(platform::kSoundEventAll, sound);
         });
     },
     [] {
         platform::SoundFile sound;
         if (!platform::get_sound(platform::kSoundEventAll, sound)) {
             return std::string("no sound service");
         }
         return std::string(kProfiles[static_cast<uint32_t>(sound.type)]);
     }},
    {"orientation",
     [](const std::string& v) {
         // Only 0, 90, 180 and 270 pass: 45 parses but fails the % 90 test, and 270 is passed on
         // as turn 3.
         auto degrees = number(v, 0, 270);
         if (degrees && *degrees % 90 != 0) {
             degrees.reset();
         }
         return written(degrees, [](int64_t turn) {
             return platform::change_display_orientation(static_cast<int>(turn / 90));
         });
     },
     [] {
         const auto& config = platform::Device::current().config();
         // Reads the device config's orientation, keeps its low two bits and scales to degrees, so
         // 3 prints 270 and 5 prints 90.
         return std::to_string((config.get_int("orientation", 0) & 3) * 90);
     }},
    {"power",
     [](const std::string& v) {
         // Each accepted word calls its own power request, whose bool is the write result; any
         // other word is a bad value.
         return v == "on"        ? std::optional<bool>(platform::request_power_on())
                : v == "sleep"   ? std::optional<bool>(platform::request_device_sleep())
                : v == "suspend" ? std::optional<bool>(platform::request_suspend())
                                 : std::nullopt;
     },
     [] { return utf16_to_utf8(platform::power_state()); }},
    {"alarms", set_alarms, alarms_text},
};

// How a state set went.
enum class SetResult { done, unknown_key, bad_value, failed };

// The DWORD, string and service tables are searched in that order, and the first matching key is
// used. result maps nothing to bad_value, true to done and false to failed.
SetResult set_state(const std::string& key, const std::string& value) {
    const auto result = [](std::optional<bool> written) {
        return !written ? SetResult::bad_value : *written ? SetResult::done : SetResult::failed;
    };
    for (const DwordValue& entry : kDwordValues) {
        if (key == entry.key) {
            return result(written(number(value, entry.low, entry.high), [&](int64_t parsed) {
                return registry_write_dword(entry.path, entry.name, static_cast<uint32_t>(parsed));
            }));
        }
    }
    for (const StringValue& entry : kStringValues) {
        if (key == entry.key) {
            if (value.empty()) {
                // Gone already is as good as removed.
                WString old;
                // The read runs only when the delete reports false.
                return result(registry_delete_value(entry.path, entry.name) ||
                              !registry_read_string(entry.path, entry.name, old));
            }
            return result(registry_write_string(entry.path, entry.name, utf8_to_utf16(value)));
        }
    }
    for (const ServiceValue& entry : kServiceValues) {
        if (key == entry.key) {
            return result(entry.set(value));
        }
    }
    return SetResult::unknown_key;
}

// Searches the tables in the same order as set_state. It returns nothing only for an unknown key;
// an unreadable registry value still yields text such as "missing".
std::optional<std::string> get_state(const std::string& key) {
    for (const DwordValue& entry : kDwordValues) {
        if (key == entry.key) {
            return dword_text(entry);
        }
    }
    for (const StringValue& entry : kStringValues) {
        if (key == entry.key) {
            return string_text(entry);
        }
    }
    for (const ServiceValue& entry : kServiceValues) {
        if (key == entry.key) {
            return entry.get();
        }
    }
    return std::nullopt;
}

// Service keys come first, then the DWORD and string keys, each in table order, matching the order
// of the usage text.
std::vector<std::string> state_keys() {
    std::vector<std::string> keys;
    for (const ServiceValue& entry : kServiceValues) {
        keys.emplace_back(entry.key);
    }
    for (const DwordValue& entry : kDwordValues) {
        keys.emplace_back(entry.key);
    }
    for (const StringValue& entry : kStringValues) {
        keys.emplace_back(entry.key);
    }
    return keys;
}

}  // namespace

// extern gives this const object external linkage, so other files can name it.
extern const ToolUsage kStateUsage{
    "ostrel-device",
    "usage: ostrel-device [--device DIR] state set KEY VALUE\n"
    "       ostrel-device [--device DIR] state get KEY\n"
    "       ostrel-device [--device DIR] state list\n"
    "KEY: battery, battery-flags, memory, virtual-memory, bluetooth, wifi, profile,\n"
    "orientation, power, alarms, signal, cradled, missed-calls, unread-email, unread-im,\n"
    "active-tasks, lock, weather-code, weather-icon, operator, weather-top, weather-temp\n"
    "(their values: docs/device.md).\n"};

// args[0] is the verb and the rest are its operands. Usage mistakes go through kStateUsage.wrong,
// while a well-formed set that then fails goes through tool_failure.
int state_command(const std::vector<std::string>& args) {
    const std::string verb = args.empty() ? "" : args[0];
    if (verb.empty()) {
        return kStateUsage.wrong("state needs set, get or list");
    }
    if (verb == "set") {
        if (args.size() != 3) {
            return kStateUsage.wrong("state set takes KEY VALUE");
        }
        // unknown_key and bad_value are usage errors; only failed leaves the switch and reaches
        // the failure message.
        switch (set_state(args[1], args[2])) {
            case SetResult::done:
                return 0;
            case SetResult::unknown_key:
                return kStateUsage.wrong("unknown state '" + args[1] + "'");
            case SetResult::bad_value:
                return kStateUsage.wrong("bad value '" + args[2] + "' for " + args[1]);
            case SetResult::failed:
                break;
        }
        return tool_failure("cannot set " + args[1] + " to '" + args[2] + "'");
    }
    if (verb == "get") {
        if (args.size() != 2) {
            return kStateUsage.wrong("state get takes KEY");
        }
        if (const auto text = get_state(args[1])) {
            std::printf("%s\n", text->c_str());
            return 0;
        }
        return kStateUsage.wrong("unknown state '" + args[1] + "'");
    }
    if (verb == "list") {
        if (args.size() != 1) {
            return kStateUsage.wrong("state list takes no arguments");
        }
        for (const std::string& key : state_keys()) {
            // Every key from state_keys is one that get_state finds, so the optional always holds
            // a value here.
            std::printf("%s\t%s\n", key.c_str(), get_state(key)->c_str());
        }
        return 0;
    }
    return kStateUsage.wrong("unknown state command '" + verb + "'");
}
