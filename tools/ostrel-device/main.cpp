/*
 * Runs one command against a device folder: it takes the options before the command, finds the
 * command by name in kCommands, strips help requests and --device options from the command's own
 * arguments, checks the device as that command needs, then calls its handler with what is left.
 * Choosing a device goes through platform::Device::set_current, and everything later reads
 * platform::Device::current. That is why every --device option is taken before device_ready runs
 * and before the handler starts. The system command is the one exception: its arguments pass
 * through untouched, and only a help word in first place is honoured.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/Launcher.h"
#include "tools/ostrel-device/DeviceTool.h"

// The tool name every usage message carries, and the one tool_failure reports under.
constexpr const char* kTool = "ostrel-device";

extern const ToolUsage kPathUsage{kTool,
                                  "usage: ostrel-device [--device DIR] path\n"
                                  "Prints the device folder in use (which need not exist yet).\n"};
extern const ToolUsage kStartUsage{
    kTool,
    "usage: ostrel-device [--device DIR] start\n"
    "Switches the phone on: starts the shell with \"runsplash\" through the launcher.\n"};

namespace {

// The tool-wide usage. It answers help, unknown options and unknown commands before any command
// has been chosen.
const ToolUsage kUsage{
    kTool,
    "usage: ostrel-device [--device DIR] COMMAND [ARGS]\n"
    "       ostrel-device COMMAND --help\n"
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
    "  appointment add --start DATE [--subject TEXT] [--end DATE] [--all-day] [--recurrence ...]\n"
    "  appointment remove OID | appointment list\n"
    "                             the calendar (see docs/device.md)\n"
    "  state set KEY VALUE | state get KEY | state list\n"
    "                             the phone's state: battery, radios, counts, ... (docs)\n"
    "  lock watch | lock up       read the shell's lock queue; send the shell \"lockup\"\n"
    "  start                      switch the phone on: start the shell \"runsplash\"\n"
    "  system NAME [ARGS]...      a built-in program of the phone, as its entry starts it\n"
    "\n"
    "The device is --device DIR (or --device=DIR), else $OSTREL_DEVICE, else\n"
    "$XDG_DATA_HOME/ostrel/device when XDG_DATA_HOME is an absolute path, else\n"
    "$HOME/.local/share/ostrel/device.\n"
    "The build is --build DIR, else the one this tool was built in; --magniva FILE names\n"
    "the host program Magniva.exe starts (default <build>/programs/Magniva/magniva),\n"
    "--pellow FILE the one Pellow.exe starts (default <build>/programs/Pellow/pellow), and\n"
    "--panemo FILE the one Panemo.exe starts (default <build>/programs/Panemo/panemo).\n"
    "--lumadex also installs a stand-in of the contacts program Lumadex, which records\n"
    "its starts in the journal.\n"
    "Lists print one record a line, fields separated by tabs; control characters in\n"
    "them are escaped (\\t, \\r, \\n, \\\\, \\xNN).\n"};

// Declared ahead because kCommands names them before their definitions.
int print_path(const std::vector<std::string>& args);
int start_command(const std::vector<std::string>& args);

// What a command needs of the device before it runs.
enum class DeviceNeed {
    // A folder to name: path, init.
    named,
    // A device made by init.
    existing,
};

// One row of the dispatch table. The name is matched exactly against the first word after the
// leading options. The usage serves that command's help and errors, and need decides what
// device_ready demands.
struct Command {
    const char* name;
    const ToolUsage& usage;
    int (*run)(const std::vector<std::string>& args);
    DeviceNeed need;
};

// Only path and init work without an existing folder: path prints the folder whether or not it
// exists, and init creates it. Every other command refuses to run until init has made the
// directory.
const Command kCommands[] = {
    {"path", kPathUsage, print_path, DeviceNeed::named},
    {"init", kInitUsage, init_device, DeviceNeed::named},
    {"install", kInstallUsage, install_command, DeviceNeed::existing},
    {"reg", kRegistryUsage, registry_command, DeviceNeed::existing},
    {"journal", kJournalUsage, show_journal, DeviceNeed::existing},
    {"notify", kNotifyUsage, notify_command, DeviceNeed::existing},
    {"sms", kSmsUsage, sms_command, DeviceNeed::existing},
    {"contact", kContactUsage, contact_command, DeviceNeed::existing},
    {"appointment", kAppointmentUsage, appointment_command, DeviceNeed::existing},
    {"state", kStateUsage, state_command, DeviceNeed::existing},
    {"lock", kLockUsage, lock_command, DeviceNeed::existing},
    {"start", kStartUsage, start_command, DeviceNeed::existing},
    {"system", kSystemUsage, system_program, DeviceNeed::existing},
};

// Prints the root of whichever device is current, after any --device option has been applied. It
// never touches the disk.
int print_path(const std::vector<std::string>& args) {
    if (!args.empty()) {
        return kPathUsage.wrong("path takes no arguments");
    }
    std::printf("%s\n", platform::Device::current().root().c_str());
    return 0;
}

// The handler's result is start_shell's own return value.
int start_command(const std::vector<std::string>& args) {
    if (!args.empty()) {
        return kStartUsage.wrong("start takes no arguments");
    }
    return start_shell(u"runsplash");
}

// Takes "--device DIR" or "--device=DIR" at args[i] out of args and makes
// DIR the device; empty, or what is wrong with it.
std::string take_device_option(std::vector<std::string>& args, size_t i) {
    // The default of 1 covers the --device=DIR form, which uses only one word.
    std::string folder;
    size_t words = 1;
    // The two-word form takes the next argument as the folder. For example, {"--device", "/tmp/d",
    // "sms"} at i = 0 gives folder "/tmp/d" with words = 2, and args becomes {"sms"}.
    if (args[i] == "--device") {
        if (i + 1 >= args.size()) {
            return "--device needs a folder";
        }
        folder = args[i + 1];
        words = 2;
    } else {
        // Callers only pass words that is_device_option accepted, so the prefix is there and
        // everything after '=' is the folder. "--device=" alone gives an empty folder, which the
        // next check rejects.
        folder = args[i].substr(std::string_view("--device=").size());
    }
    if (folder.empty()) {
        return "--device needs a folder";
    }
    // The device is switched as soon as the option is read, so when options repeat, each one
    // reaches set_current in the order it appears.
    platform::Device::set_current(folder);
    // The option's words are removed so the handler never sees them. Index i now holds the word
    // that followed, which the callers' loops depend on.
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i + words));
    return {};
}

// Accepts only the two exact forms. A word such as "--devices" is not a device option.
bool is_device_option(const std::string& arg) {
    return arg == "--device" || arg.starts_with("--device=");
}

// Whether the device is there for a command that needs it; says why not.
bool device_ready(DeviceNeed need) {
    const platform::Device& device = platform::Device::current();
    // An empty root means no folder could be derived from the options or the environment.
    if (device.root().empty()) {
        tool_failure("no device folder: neither OSTREL_DEVICE nor HOME is set (give --device DIR)");
        return false;
    }
    // Only commands marked existing require the directory to be there. A folder that is merely
    // named is enough for path and init.
    if (need == DeviceNeed::existing && !std::filesystem::is_directory(device.fs_root())) {
        tool_failure("no device at " + device.root().string() + " (ostrel-device init makes one)");
        return false;
    }
    return true;
}

}  // namespace

// Builds a usage with empty text only to reuse the message format of fail. It returns the exit
// code fail gives.
int tool_failure(const std::string& problem) {
    return ToolUsage(kTool, "").fail(problem);
}

int main(int argc, char** argv) {
    // The tool is the world outside the device: an input script in its
    // environment is its caller's, for the program it starts (the shell it
    // switches on, the Pellow a received message starts).
    platform::pass_controls_to_started_programs();
    // Drops the program name, so args[0] is the first real argument.
    std::vector<std::string> args(argv + 1, argv + argc);
    // The options before the command.
    while (!args.empty() && args[0].starts_with("-")) {
        if (ToolUsage::is_help(args[0])) {
            return kUsage.help();
        }
        if (!is_device_option(args[0])) {
            return kUsage.wrong("unknown option '" + args[0] + "'");
        }
        // take_device_option erases the words it used, so the loop reads args[0] again rather than
        // advancing.
        if (const std::string problem = take_device_option(args, 0); !problem.empty()) {
            return kUsage.wrong(problem);
        }
    }
    if (args.empty()) {
        return kUsage.wrong("no command");
    }
    // The name is copied before it is erased from args.
    const std::string name = args[0];
    args.erase(args.begin());
    const Command* command = nullptr;
    // Command names in the table are distinct, so at most one candidate matches.
    for (const Command& candidate : kCommands) {
        if (name == candidate.name) {
            command = &candidate;
        }
    }
    if (!command) {
        return kUsage.wrong("unknown command '" + name + "'");
    }
    // A system program's arguments are its caller's, kept as they are; only
    // its name may ask for help.
    if (command->run == system_program) {
        if (!args.empty() && ToolUsage::is_help(args[0])) {
            return command->usage.help();
        }
    } else {
        // i moves on only past ordinary words. After an option is taken, the same index holds the
        // next word: {"list", "--device", "/d", "--folder", "inbox"} becomes {"list", "--folder",
        // "inbox"} and i stays 1. A help word anywhere shows the command's usage, even where it
        // would be another option's value.
        for (size_t i = 0; i < args.size();) {
            if (ToolUsage::is_help(args[i])) {
                return command->usage.help();
            }
            if (!is_device_option(args[i])) {
                ++i;
            } else if (const std::string problem = take_device_option(args, i); !problem.empty()) {
                return command->usage.wrong(problem);
            }
        }
    }
    // The check runs only after every --device option has been taken, so it sees the final choice.
    // The message has already been printed, hence the plain 1.
    if (!device_ready(command->need)) {
        return 1;
    }
    // The handler gets the arguments with the command name and the device options removed.
    return command->run(args);
}
