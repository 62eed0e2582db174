#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Device;
}

// What the build makes of a program and what its device folder needs beside it.
struct ProgramSpec {
    // The program's name: its folder \Program Files\Ostrel\<name>\ and its
    // entry file <name>.exe there; also its output folder <build>/programs/<name>/.
    const char* name;
    // The host program the entry starts, by default in the output folder.
    const char* binary;
    // Folders of the program's own data, made when missing and never emptied.
    std::vector<const char*> data_folders;
    // Entry files in the program folder that start built-ins of this tool.
    std::vector<const char*> builtins;
};

// The programs this project builds, in install order.
const std::vector<ProgramSpec>& installable_programs();

// Where to take a program from.
struct InstallSource {
    std::filesystem::path build;
    // The host program for the entry file; empty means the build's default.
    std::filesystem::path binary;
};

enum class InstallResult { installed, not_built, failed };

// Installs or refreshes a program in the device. The build's content (its
// language files and its skins, smiles and help folders) replaces the one in the device, so files
// the build no longer makes disappear; the program's data (settings, layouts)
// is left alone. The entry file is written even when the host program does
// not exist yet. Reports what it did on stdout and problems on stderr.
InstallResult install_program(const platform::Device& device, const ProgramSpec& program,
                              const InstallSource& source);

// Registers a program as installed where programs look it up: its product
// key "Ostrel <name>" under HKEY_LOCAL_MACHINE\Software\Apps, with the
// device folder it was installed to as "InstallDir". Reports a failure.
bool register_installed(const platform::Device& device, const std::u16string& name,
                        const std::u16string& device_folder);

// The build folder this tool was built in, when it is one; else empty.
std::filesystem::path own_build_folder();
