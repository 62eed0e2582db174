/*
 * Reads the install options and installs a build's programs into the current device, both for the
 * "install" command and as a step of init. parse_install_options fills InstallOptions, and
 * install_from consumes it. install_options_problem lets init reject bad arguments before it
 * changes anything. install_after_init parses again and installs with required false, so a missing
 * build or an empty build is reported, not failed.
 */
#include <cstdio>
#include <filesystem>
#include <map>

#include "framework/platform/device/Device.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/ProgramInstall.h"

namespace fs = std::filesystem;

namespace {

struct InstallOptions {
    fs::path build;
    // Host programs given on the command line, by the program's binary name.
    std::map<std::string, fs::path> binaries;
    // Whether to install the stand-in of the contacts program Lumadex.
    bool lumadex{false};
};

// True when the option is "--" followed by the binary name of an installable program, as
// "--magniva" is for a program whose binary is "magniva".
bool is_binary_option(const std::string& option) {
    for (const ProgramSpec& program : installable_programs()) {
        if (option == std::string("--") + program.binary) {
            return true;
        }
    }
    return false;
}

// [--build DIR] [--<binary> FILE]... [--lumadex]; the build defaults to the
// one this tool belongs to. Empty, or what is wrong.
std::string parse_install_options(const std::vector<std::string>& args, InstallOptions& out) {
    // Parses into a local and copies it to out only at the end, so out stays untouched when an
    // error is returned.
    InstallOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--lumadex") {
            options.lumadex = true;
            continue;
        }
        if (option != "--build" && !is_binary_option(option)) {
            return "unknown option '" + option + "'";
        }
        // A value-taking option given as the last argument.
        if (i + 1 >= args.size()) {
            return option + (option == "--build" ? " needs a folder" : " needs a file");
        }
        // The next argument is always taken as the value, even one starting with "--": "--build
        // --lumadex" makes "--lumadex" the folder.
        const std::string& value = args[++i];
        if (option == "--build") {
            options.build = value;
        } else {
            // Dropping the "--" leaves the key equal to program.binary, which install_from looks
            // up. A repeated option keeps its last value.
            options.binaries[option.substr(2)] = value;
        }
    }
    if (options.build.empty()) {
        // An empty result here is possible; install_from treats an empty build as "no build
        // found".
        options.build = own_build_folder();
    }
    out = options;
    return {};
}

// Installs every program the build has made, and Lumadex when asked for.
// With required, installing nothing at all is an error; otherwise it is only
// reported.
int install_from(const InstallOptions& options, bool required) {
    const platform::Device& device = platform::Device::current();
    // Lumadex is installed before the build is checked, so "--lumadex" works without any build.
    if (options.lumadex && !install_lumadex(device)) {
        return 1;
    }
    if (options.build.empty()) {
        constexpr const char* kNoBuild =
            "no build found beside this tool; programs not installed (ostrel-device install "
            "--build DIR)";
        // Asking for Lumadex counts as installing something, so a missing build fails only when
        // nothing else was requested.
        if (required && !options.lumadex) {
            return tool_failure(kNoBuild);
        }
        std::printf("ostrel-device: %s\n", kNoBuild);
        return 0;
    }
    // Starts at 1 when Lumadex was installed above, so the final "nothing installed" check sees
    // it.
    int installed = options.lumadex ? 1 : 0;
    for (const ProgramSpec& program : installable_programs()) {
        const auto given = options.binaries.find(program.binary);
        // An empty path when the command line gave no file for this binary.
        const InstallSource source{options.build,
                                   given == options.binaries.end() ? fs::path() : given->second};
        // A program the build did not make is skipped. A failure ends the install at once, before
        // the icons.
        switch (install_program(device, program, source)) {
            case InstallResult::installed:
                ++installed;
                break;
            case InstallResult::not_built:
                break;
            case InstallResult::failed:
                return 1;
        }
    }
    // Icons come after every program has been installed.
    if (const int status = install_icons(options.build.string()); status != 0) {
        return status;
    }
    // Example: "install" with a build that made none of the programs and no --lumadex fails here.
    // init passes required false and gets 0.
    if (required && installed == 0) {
        return tool_failure("nothing installed: the build " + options.build.string() +
                            " has made none of the programs");
    }
    return 0;
}

}  // namespace

extern const ToolUsage kInstallUsage{
    "ostrel-device",
    "usage: ostrel-device [--device DIR] install [--build DIR] [--magniva FILE] [--pellow FILE]\n"
    "                                            [--panemo FILE] [--lumadex]\n"
    "Installs or refreshes the programs of a build in the device (docs/device.md).\n"};

int install_command(const std::vector<std::string>& args) {
    InstallOptions options;
    if (const std::string problem = parse_install_options(args, options); !problem.empty()) {
        return kInstallUsage.wrong(problem);
    }
    return install_from(options, true);
}

std::string install_options_problem(const std::vector<std::string>& args) {
    InstallOptions unused;
    return parse_install_options(args, unused);
}

int install_after_init(const std::vector<std::string>& args) {
    InstallOptions options;
    if (!parse_install_options(args, options).empty()) {
        // Returns 2 without a message. init has already rejected these arguments through
        // install_options_problem.
        return 2;
    }
    return install_from(options, false);
}
