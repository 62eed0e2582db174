/*
 * Creates or completes a phone device on disk and answers the "system" command that the device's
 * built-in programs are started through. init_device checks the install options before it touches
 * anything, then runs its steps in a fixed order: the layout, a reload of the configuration, one
 * program entry file per built-in program, applets, registry defaults, sample messages and
 * contacts, the build's programs, and the start menu. The first step that fails ends it with a
 * nonzero status, and earlier steps stay done. system_program picks a handler by program name.
 * Built-ins without a handler of their own only return 0.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceLayout.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceFiles.h"
#include "tools/ostrel-device/DeviceTool.h"

using namespace foundation;

namespace fs = std::filesystem;

namespace {

// The phone's own programs that the Ostrel programs start, and from notes.exe
// on those only the start menu starts. They are built into this tool:
// starting one records it in the journal.
constexpr const char* kSystemPrograms[] = {
    "tmail.exe",    "pmail.exe",    "iexplore.exe", "ctlpnl.exe", "cprog.exe",
    "poutlook.exe", "repllog.exe",  "peghelp.exe",  "calc.exe",   "notes.exe",
    "camera.exe",   "fexplore.exe", "shfind.exe",   "pimg.exe",   "wmplayer.exe",
};

// Opens with O_TRUNC, so an existing file is overwritten, and gives it owner-only permissions
// (0600). It writes the text in a single write call and succeeds only when every byte went out and
// close succeeded; close runs even after a short write.
bool write_new_file(const fs::path& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && ok;
}

// Each entry names this tool's own executable with the arguments "system" and the program name.
// When the device starts, for example, \Windows\calc.exe, the tool is run as "system calc.exe" and
// system_program answers. Stops at the first file it cannot write and leaves the files already
// written.
bool install_system_programs(const platform::Device& device) {
    const std::string tool = own_executable().string();
    for (const char* name : kSystemPrograms) {
        const platform::ProgramEntry entry{tool, {"system", name}};
        const fs::path file = device.fs_root() / "Windows" / name;
        if (!write_new_file(file, platform::format_program_entry(entry))) {
            std::fprintf(stderr, "ostrel-device: cannot write %s\n", file.c_str());
            return false;
        }
    }
    return true;
}

// Values a fresh phone has; a value already there is the user's and stays.
bool write_registry_defaults() {
    // One value to set: a registry key path, a value name and the DWORD a fresh phone starts with.
    struct Default {
        const char16_t* key;
        const char16_t* name;
        uint32_t value;
    };
    const Default defaults[] = {
        {u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", 0},
        {u"HKEY_CURRENT_USER\\System\\State\\Phone", u"Missed Call Count", 0},
        // A new phone shows the home screen's edit-mode hint once.
        {u"HKEY_CURRENT_USER\\Software\\Ostrel\\Panemo", u"First", 1},
    };
    for (const Default& d : defaults) {
        uint32_t existing = 0;
        // A write happens only when the read fails, so a value already present is never
        // overwritten. The function fails only when both the read and the write fail.
        if (!registry_read_dword(d.key, d.name, existing) &&
            !registry_write_dword(d.key, d.name, d.value)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern const ToolUsage kInitUsage{
    "ostrel-device",
    "usage: ostrel-device [--device DIR] init [--build DIR] [--magniva FILE] [--pellow FILE]\n"
    "                                         [--panemo FILE] [--lumadex]\n"
    "Creates the device, or completes one, and installs the build's programs\n"
    "(docs/device.md).\n"};

extern const ToolUsage kSystemUsage{
    "ostrel-device",
    "usage: ostrel-device [--device DIR] system NAME [ARGUMENTS]...\n"
    "Runs a built-in program of the phone as its entry in the device starts it:\n"
    "tmail.exe, pmail.exe, iexplore.exe, ctlpnl.exe, cprog.exe, poutlook.exe,\n"
    "repllog.exe, peghelp.exe, calc.exe, notes.exe, camera.exe, fexplore.exe, shfind.exe,\n"
    "pimg.exe, wmplayer.exe, kq_select.exe, Lumadex.exe. Its arguments are the\n"
    "program's own.\n"};

int init_device(const std::vector<std::string>& args) {
    // Validated before any change, so a wrong option leaves the device as it was.
    if (const std::string problem = install_options_problem(args); !problem.empty()) {
        return kInitUsage.wrong(problem);
    }
    platform::Device& device = platform::Device::current();
    std::string error;
    if (!platform::create_device_layout(device.root(), error)) {
        std::fprintf(stderr, "ostrel-device: %s\n", error.c_str());
        return 1;
    }
    // Re-reads the device configuration after the layout step, so the steps below work from what
    // that step has just created or completed.
    device.reload_config();
    if (!install_system_programs(device)) {
        return 1;
    }
    if (const int status = install_applets(); status != 0) {
        return status;
    }
    if (!write_registry_defaults()) {
        std::fprintf(stderr, "ostrel-device: cannot write the registry %s\n",
                     device.registry_file().c_str());
        return 1;
    }
    if (!add_sample_messages()) {
        std::fprintf(stderr, "ostrel-device: cannot write the messages\n");
        return 1;
    }
    if (!add_pim_samples()) {
        std::fprintf(stderr, "ostrel-device: cannot write the contacts of the device\n");
        return 1;
    }
    // Parses the same arguments again; they passed the check above. Installing here is not
    // required, so a missing build or a build with nothing made is only reported.
    if (const int status = install_after_init(args); status != 0) {
        return status;
    }
    if (!write_start_menu()) {
        return 1;
    }
    std::printf("device ready at %s\n", device.root().c_str());
    return 0;
}

int system_program(const std::vector<std::string>& args) {
    if (args.empty()) {
        return kSystemUsage.wrong("system needs a program name");
    }
    // Services and start-menu names are tested before any other name, so they win over every later
    // branch.
    if (is_services_program(args[0]) || is_start_menu_program(args[0])) {
        return services_program(args);
    }
    if (args[0] == "tmail.exe" || args[0] == "pmail.exe") {
        return mail_program(args);
    }
    if (args[0] == "poutlook.exe") {
        return poutlook_program(args);
    }
    if (args[0] == "Lumadex.exe") {
        return lumadex_program(args);
    }
    // The launcher has already recorded the start. The zooming keyboard's
    // selector is not part of this system; its stand-in records that it ran
    // and from which entry (the copy in \Windows\StartUp, or the program's own).
    if (args[0] == "kq_select.exe") {
        // When OSTREL_APP is unset, the journal gets an empty entry name.
        const char* app = std::getenv("OSTREL_APP");
        platform::journal("keyboard-selector", platform::utf8_to_utf16(app ? app : ""));
        return 0;
    }
    // kq_select.exe and Lumadex.exe are not in this list; they are answered above. Any name that
    // is neither handled above nor listed is a usage error.
    if (std::find(std::begin(kSystemPrograms), std::end(kSystemPrograms), args[0]) !=
        std::end(kSystemPrograms)) {
        return 0;  // the launcher has recorded the start
    }
    return kSystemUsage.wrong("no system program '" + args[0] + "'");
}
