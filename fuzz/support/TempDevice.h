#pragma once

#include <filesystem>
#include <string>

// A device in a fresh temporary folder for targets that go through device
// paths: made on the first call, made the process's current device, and
// removed when the process exits.
class TempDevice {
public:
    // The device's folder; the first call creates it and its layout.
    static const std::filesystem::path& root();
    // <device>/fs, canonical.
    static std::filesystem::path fs_root();

    // Writes bytes to the host file, replacing it.
    static void write_file(const std::filesystem::path& path, const std::string& bytes);
    // The whole host file; empty when it cannot be read.
    static std::string read_file(const std::filesystem::path& path);
};
