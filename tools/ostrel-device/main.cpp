#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/Launcher.h"
#include "tools/ostrel-device/DeviceTool.h"

namespace {

constexpr const char* kUsage =
    "usage: ostrel-device [--device DIR] COMMAND [ARGS]\n"
    "\n"
    "commands:\n"
    "  path                       print the device folder\n"
    "  init [--build DIR] [--magniva FILE] [--pellow FILE]\n"
    "       [--panemo FILE] [--lumadex]\n"
    "                             create the device (folders, registry, profile, programs)\n"
    "  install [--build DIR] [--magniva FILE] [--pellow FILE] [--panemo FILE]\n"
    "          [--lumadex]\n"
    "                             install or refresh the programs of a build in the device\n"
    "  reg get KEY VALUE          print a registry value\n"
    "  reg set KEY VALUE DATA     set a value: dword:N, hex:BYTES or a string\n"
    "  reg del KEY VALUE          delete a value\n"
    "  journal                    print the device's journal\n"
    "  notify list                list the registry notifications\n"
    "  sms receive --from NUMBER [--name NAME] --text TEXT [--time ISO8601] [--report dr|ndr]\n"
    "  sms list [--folder F]      list the SMS messages (F: inbox, sent, drafts, outbox)\n"
    "  sms read ID                show a message and mark it read\n"
    "  sms delete ID              delete a message\n"
    "  contact add [--FIELD VALUE]... [--photo FILE]\n"
    "  contact change OID FIELD=VALUE...\n"
    "  contact remove OID | contact list\n"
    "                             the address book (see docs/device.md)\n"
    "  appointment add --subject TEXT --start DATE [--end DATE] [--all-day] [--recurrence ...]\n"
    "  appointment remove OID | appointment list\n"
    "                             the calendar (see docs/device.md)\n"
    "  state set KEY VALUE | state get KEY | state list\n"
    "                             the phone's state: battery, radios, counts, ... (docs)\n"
    "  lock watch | lock up       read the shell's lock queue; send the shell \"lockup\"\n"
    "  start                      switch the phone on: start the shell \"runsplash\"\n"
    "\n"
    "The device is --device DIR, else $OSTREL_DEVICE, else ~/.local/share/ostrel/device.\n"
    "The build is --build DIR, else the one this tool was built in; --magniva FILE names\n"
    "the host program Magniva.exe starts (default <build>/programs/Magniva/magniva),\n"
    "--pellow FILE the one Pellow.exe starts (default <build>/programs/Pellow/pellow), and\n"
    "--panemo FILE the one Panemo.exe starts (default <build>/programs/Panemo/panemo).\n"
    "--lumadex also installs a stand-in of the contacts program Lumadex, which records\n"
    "its starts in the journal.\n";

}  // namespace

int main(int argc, char** argv) {
    // The tool is the world outside the device: an input script in its
    // environment is its caller's, for the program it starts (the shell it
    // switches on, the Pellow a received message starts).
    platform::pass_controls_to_started_programs();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--device") {
        platform::Device::set_current(args[1]);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "path") {
        std::printf("%s\n", platform::Device::current().root().c_str());
        return 0;
    }
    if (command == "init") {
        return init_device(args);
    }
    if (command == "install") {
        return install_command(args);
    }
    if (command == "reg") {
        return registry_command(args);
    }
    if (command == "journal") {
        return show_journal(args);
    }
    if (command == "notify") {
        return notify_command(args);
    }
    if (command == "sms") {
        return sms_command(args);
    }
    if (command == "contact") {
        return contact_command(args);
    }
    if (command == "appointment") {
        return appointment_command(args);
    }
    if (command == "state" || command == "lock") {
        return command == "state" ? state_command(args) : lock_command(args);
    }
    if (command == "start" && args.empty()) {
        return start_shell(u"runsplash");
    }
    if (command == "system") {
        return system_program(args);
    }
    std::fprintf(stderr, "ostrel-device: unknown command '%s'\n\n%s", command.c_str(), kUsage);
    return 2;
}
