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
    // A second device inside this one whose folder path has at least
    // min_length characters (200: deeper than a socket address holds), made
    // current in its place.
    std::filesystem::path make_deep_device(size_t min_length) const;
    std::filesystem::path fs() const { return root_ / "fs"; }
    // The host path of a path relative to fs/ ("Temp/a.txt").
    std::filesystem::path host(const std::string& relative) const { return fs() / relative; }

    // Small file helpers for setting up and checking fixtures.
    void write_file(const std::string& relative, const std::string& bytes) const;
    std::string read_file(const std::string& relative) const;

private:
    std::filesystem::path root_;
};
