/*
 * Installs the Lumadex program into the device and answers its starts. install_lumadex makes the
 * program's folder, writes an entry for Lumadex.exe that points back at this tool with "system
 * Lumadex.exe", and registers the folder as installed. When the device starts that program,
 * system_program calls lumadex_program, which only records the arguments in the journal.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceFiles.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/ProgramInstall.h"

using namespace foundation;

namespace fs = std::filesystem;

namespace {

constexpr char16_t kFolder[] = u"\\Program Files\\Ostrel\\Lumadex";

}  // namespace

bool install_lumadex(const platform::Device& device) {
    // A device path with no host path is reported just like a folder that could not be made.
    const auto folder = device.host_path(kFolder);
    if (!folder || !make_private_folders(*folder)) {
        std::fprintf(stderr, "ostrel-device: cannot make %s\n",
                     platform::utf16_to_utf8(kFolder).c_str());
        return false;
    }
    // The same kind of entry as the phone's built-ins, so starting Lumadex.exe comes back through
    // "system Lumadex.exe" to lumadex_program.
    const platform::ProgramEntry entry{own_executable().string(), {"system", "Lumadex.exe"}};
    const fs::path file = *folder / "Lumadex.exe";
    if (!write_private_file(file, platform::format_program_entry(entry))) {
        std::fprintf(stderr, "ostrel-device: cannot write %s\n", file.c_str());
        return false;
    }
    // This failure prints no message of its own here.
    if (!register_installed(device, u"Lumadex", kFolder)) {
        return false;
    }
    std::printf("installed Lumadex (a stand-in) at %s\n", platform::utf16_to_utf8(kFolder).c_str());
    return true;
}

int lumadex_program(const std::vector<std::string>& args) {
    std::vector<WString> wide;
    // Skips args[0], the program name; system_program has already checked that args is not empty.
    for (auto arg = args.begin() + 1; arg != args.end(); ++arg) {
        wide.push_back(platform::utf8_to_utf16(*arg));
    }
    platform::journal("lumadex", platform::join_command_line(wide));
    return 0;
}
