/*
 * Serves the notify list command and the programs named iexplore.exe, cprog.exe and ctlpnl.exe.
 * list_notifications prints each registration in the current RegistryStore as one tab-separated
 * line of escaped fields. services_program records the arguments it received in the journal under
 * the program's name. For iexplore.exe it can pass a web address to the host's xdg-open when the
 * device config allows it, and ctlpnl.exe goes on to start_applet.
 */
#include <spawn.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/registry/RegistryNotification.h"
#include "framework/platform/registry/RegistryStore.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/ListEscape.h"

// environ is passed to posix_spawnp so the opener gets this tool's environment.
extern char** environ;

extern const ToolUsage kNotifyUsage{
    "ostrel-device",
    "usage: ostrel-device [--device DIR] notify list\n"
    "Lists the registry notifications: name, key\\value, condition, command line and\n"
    "flags, tab-separated.\n"};

namespace {

// Only NotEqual has a readable form, e.g. mask 0xFF and target 0x1 give "& 0x000000FF !=
// 0x00000001"; any other condition prints as its number, and 64 bytes hold either form.
std::string condition_text(const platform::RegistryNotification& notification) {
    char text[64];
    switch (notification.condition) {
        case platform::NotificationCondition::NotEqual:
            std::snprintf(text, sizeof text, "& 0x%08" PRIX32 " != 0x%08" PRIX32, notification.mask,
                          notification.target);
            return text;
    }
    std::snprintf(text, sizeof text, "kind %" PRIu32,
                  static_cast<uint32_t>(notification.condition));
    return text;
}

// One line a registration: name, key\value, condition, command line, flags,
// separated by tabs.
int list_notifications() {
    platform::RegistryStore* store = platform::RegistryStore::current();
    if (!store) {
        return tool_failure("cannot open the registry " +
                            platform::Device::current().registry_file().string());
    }
    for (const auto& notification : store->notifications()) {
        const std::string name = escape_field(platform::utf16_to_utf8(notification.name));
        const std::string value = escape_field(
            platform::utf16_to_utf8(notification.key_path() + u"\\" + notification.value));
        const std::string command =
            escape_field(platform::utf16_to_utf8(notification.command_line));
        std::printf("%s\t%s\t%s\t%s\t0x%" PRIX32 "\n", name.c_str(), value.c_str(),
                    condition_text(notification).c_str(), command.c_str(), notification.flags);
    }
    return 0;
}

// Only web addresses leave the device, and only when its profile allows it.
bool is_web_address(std::string_view address) {
    std::string lower(address.substr(0, 8));
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower.starts_with("http://") || lower.starts_with("https://");
}

// Hands the address to the host's opener, with an argument array.
void open_on_host(const std::string& address) {
    const char* opener = "xdg-open";
    std::string copy = address;
    // posix_spawnp takes non-const char* arguments, hence the copy; the address is one argument
    // with no shell in between, and PATH is searched for the opener. The journal records the open
    // only when spawning succeeded.
    char* argv[] = {const_cast<char*>(opener), copy.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0) {
        platform::journal("host-open", platform::utf8_to_utf16(address));
    }
}

}  // namespace

int notify_command(const std::vector<std::string>& args) {
    if (args.empty()) {
        return kNotifyUsage.wrong("notify needs list");
    }
    if (args[0] != "list") {
        return kNotifyUsage.wrong("unknown notify command '" + args[0] + "'");
    }
    if (args.size() > 1) {
        return kNotifyUsage.wrong("notify list takes no arguments");
    }
    return list_notifications();
}

bool is_services_program(const std::string& name) {
    // services_program relies on args[0] being one of these names, each ending in .exe.
    return name == "iexplore.exe" || name == "cprog.exe" || name == "ctlpnl.exe";
}

// The launcher has recorded the start with its command line; the program
// records the arguments as it received them, under its own name.
int services_program(const std::vector<std::string>& args) {
    std::vector<WString> received;
    for (size_t i = 1; i < args.size(); ++i) {
        received.push_back(platform::utf8_to_utf16(args[i]));
    }
    // The event is the program name without its last four characters, ".exe": iexplore.exe gives
    // iexplore.
    const std::string event = args[0].substr(0, args[0].size() - std::string_view(".exe").size());
    platform::journal(event, platform::join_command_line(received));
    const auto& config = platform::Device::current().config();
    // The setting open_urls_on_host must be exactly 1, and only the first argument is considered.
    if (args[0] == "iexplore.exe" && args.size() >= 2 &&
        config.get_int("open_urls_on_host", 0) == 1 && is_web_address(args[1])) {
        open_on_host(args[1]);
    }
    // ctlpnl.exe hands the whole argument list to start_applet and returns its result; the others
    // succeed with 0.
    return args[0] == "ctlpnl.exe" ? start_applet(args) : 0;
}
