#pragma once

#include <filesystem>
#include <string>

// A fresh device in a private temporary folder, made current for the test and
// removed with it.
class TempDevice {
public:
    TempDevice();
    ~TempDevice();
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path fs() const { return root_ / "fs"; }
    // The host path of a path relative to fs/ ("Temp/a.txt").
    std::filesystem::path host(const std::string& relative) const { return fs() / relative; }

    // Small file helpers for setting up and checking fixtures.
    void write_file(const std::string& relative, const std::string& bytes) const;
    std::string read_file(const std::string& relative) const;

private:
    std::filesystem::path root_;
};
