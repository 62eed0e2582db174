/*
 * Installs the programs the build makes into a device's \Program Files\Ostrel\<name> folder.
 * install_program checks the build output and makes the device folder through private_folder_at.
 * refresh_content then replaces the build-made content (top-level .lng files and the skins, smiles
 * and help trees), deleting with remove_content before copying with copy_tree. After that come the
 * entry files from write_entries, the registry entry and finally the data folders. Any failed step
 * ends the install with InstallResult::failed, with its problem on stderr.
 */
#include "tools/ostrel-device/ProgramInstall.h"

#include <cstdio>
#include <vector>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceFiles.h"

using namespace foundation;

namespace fs = std::filesystem;

namespace {

constexpr const char* kTool = "ostrel-device";

// The content a build makes for a program: files at the top of its output
// folder with these extensions, and these folders with everything in them.
constexpr const char* kContentExtensions[] = {".lng"};
constexpr const char* kContentFolders[] = {"skins", "smiles", "help"};

// Lowercases ASCII letters only and passes every other byte through, which is enough for comparing
// with the ASCII names in kContentExtensions and kContentFolders.
std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Regular files whose extension matches kContentExtensions without regard to case, so
// "English.LNG" counts and a folder named "x.lng" does not.
bool is_content_file(const fs::directory_entry& entry) {
    if (!entry.is_regular_file()) {
        return false;
    }
    const std::string extension = lower(entry.path().extension().string());
    for (const char* wanted : kContentExtensions) {
        if (extension == wanted) {
            return true;
        }
    }
    return false;
}

// The host path of a folder of the program's device folder, made when missing.
bool private_folder_at(const platform::Device& device, const std::u16string& device_path,
                       fs::path& out) {
    // Fails, with a message naming the device path, when the device cannot map the path to the
    // host or the folders cannot be made.
    const auto host = device.host_path(device_path);
    if (!host || !make_private_folders(*host)) {
        std::fprintf(stderr, "%s: cannot make %s\n", kTool,
                     platform::utf16_to_utf8(device_path).c_str());
        return false;
    }
    out = *host;
    return true;
}

// Copies recursively and adds one to count for each regular file copied; entries that are neither
// folders nor regular files are skipped. The first failed copy stops the walk, and an error while
// iterating makes the result false.
bool copy_tree(const fs::path& from, const fs::path& to, int& count) {
    if (!make_private_folders(to)) {
        return false;
    }
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(from, error)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory()) {
            if (!copy_tree(entry.path(), target, count)) {
                return false;
            }
        } else if (entry.is_regular_file()) {
            if (!copy_private_file(entry.path(), target)) {
                return false;
            }
            ++count;
        }
    }
    return !error;
}

// Removes what an earlier install put into the device folder: its content
// files and content folders, the latter in whatever letter case they have.
bool remove_content(const fs::path& folder) {
    std::error_code error;
    // Matches are collected first and removed after the walk, so the folder is not changed while
    // directory_iterator is still reading it.
    std::vector<fs::path> doomed;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = lower(entry.path().filename().string());
        bool content_folder = false;
        for (const char* wanted : kContentFolders) {
            content_folder = content_folder || (entry.is_directory() && name == wanted);
        }
        if (content_folder || is_content_file(entry)) {
            doomed.push_back(entry.path());
        }
    }
    for (const fs::path& path : doomed) {
        std::error_code removal;
        fs::remove_all(path, removal);
        // A failed removal does not stop the rest: the last removal error, or else the iteration
        // error, decides the result.
        error = removal ? removal : error;
    }
    return !error;
}

// Replaces the build-made content of the device folder with the build's.
bool refresh_content(const fs::path& output, const fs::path& folder, int& count) {
    // Removing first is what makes content the build dropped disappear; a device folder named
    // "Skins" is removed too and replaced by the build's "skins".
    if (!remove_content(folder)) {
        return false;
    }
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(output, error)) {
        if (is_content_file(entry)) {
            if (!copy_private_file(entry.path(), folder / entry.path().filename())) {
                return false;
            }
            ++count;
        }
    }
    for (const char* name : kContentFolders) {
        if (fs::is_directory(output / name) && !copy_tree(output / name, folder / name, count)) {
            return false;
        }
    }
    return !error;
}

bool write_entry(const fs::path& file, const platform::ProgramEntry& entry) {
    if (write_private_file(file, platform::format_program_entry(entry))) {
        return true;
    }
    std::fprintf(stderr, "%s: cannot write %s\n", kTool, file.c_str());
    return false;
}

bool write_entries(const fs::path& folder, const ProgramSpec& program, const fs::path& binary) {
    if (!fs::exists(binary)) {
        std::printf("%s: note: %s is not built yet; %s.exe points at it all the same\n", kTool,
                    binary.c_str(), program.name);
    }
    // <name>.exe names the host binary with an empty second field. Each built-in's entry instead
    // names this tool's own executable with "system" and the built-in's file name, e.g. Magniva's
    // kq_select.exe.
    if (!write_entry(folder / (std::string(program.name) + ".exe"), {binary.string(), {}})) {
        return false;
    }
    const std::string tool = own_executable().string();
    for (const char* builtin : program.builtins) {
        if (!write_entry(folder / builtin, {tool, {"system", builtin}})) {
            return false;
        }
    }
    return true;
}

}  // namespace

const std::vector<ProgramSpec>& installable_programs() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::vector<ProgramSpec> programs = {
        // The keyboard settings program. kq_select.exe is the zooming
        // keyboard's selector, which the program copies into \Windows\StartUp.
        {"Magniva", "magniva", {"layouts", "layouts\\virtual_keys"}, {"kq_select.exe"}},
        // The SMS program. Its own files (the conversation cache) are made
        // by the program itself, beside its content.
        {"Pellow", "pellow", {}, {}},
        // The home screen. Its pages and caches are made by the program
        // itself, beside its content.
        {"Panemo", "panemo", {}, {}},
    };
    return programs;
}

InstallResult install_program(const platform::Device& device, const ProgramSpec& program,
                              const InstallSource& source) {
    // E.g. build /b and the Pellow spec give the output folder /b/programs/Pellow and the device
    // folder \Program Files\Ostrel\Pellow.
    const fs::path output = source.build / "programs" / program.name;
    if (!fs::is_directory(output)) {
        std::printf("%s: %s is not built in %s; not installed\n", kTool, program.name,
                    source.build.c_str());
        return InstallResult::not_built;
    }
    const std::u16string device_folder =
        u"\\Program Files\\Ostrel\\" + platform::utf8_to_utf16(program.name);
    fs::path folder;
    if (!private_folder_at(device, device_folder, folder)) {
        return InstallResult::failed;
    }
    int count = 0;
    if (!refresh_content(output, folder, count)) {
        std::fprintf(stderr, "%s: cannot copy %s into %s\n", kTool, output.c_str(), folder.c_str());
        return InstallResult::failed;
    }
    const fs::path binary =
        fs::absolute(source.binary.empty() ? output / program.binary : source.binary);
    if (!write_entries(folder, program, binary) ||
        !register_installed(device, platform::utf8_to_utf16(program.name), device_folder)) {
        return InstallResult::failed;
    }
    // Data folders are made after the content refresh and are not among the names remove_content
    // deletes, so their files stay across reinstalls.
    for (const char* data : program.data_folders) {
        fs::path unused;
        if (!private_folder_at(device, device_folder + u"\\" + platform::utf8_to_utf16(data),
                               unused)) {
            return InstallResult::failed;
        }
    }
    std::printf("installed %s (%d files) at %s\n", program.name, count,
                platform::utf16_to_utf8(device_folder).c_str());
    return InstallResult::installed;
}

bool register_installed(const platform::Device& device, const std::u16string& name,
                        const std::u16string& device_folder) {
    // E.g. the name Pellow gives the key HKEY_LOCAL_MACHINE\Software\Apps\Ostrel Pellow; device is
    // used only to name its registry file in the failure message.
    const std::u16string key = u"HKEY_LOCAL_MACHINE\\Software\\Apps\\Ostrel " + name;
    if (registry_write_string(key, u"InstallDir", device_folder)) {
        return true;
    }
    std::fprintf(stderr, "%s: cannot register %s in %s\n", kTool,
                 platform::utf16_to_utf8(name).c_str(), device.registry_file().c_str());
    return false;
}

fs::path own_build_folder() {
    // The tool is built as <build>/tools/ostrel-device/ostrel-device.
    const fs::path build = own_executable().parent_path().parent_path().parent_path();
    return fs::exists(build / "CMakeCache.txt") ? build : fs::path();
}
