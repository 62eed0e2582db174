#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/platform/display/Surface.h"

// Reading back the files programs and tools write, for checks.

struct ZipEntry {
    std::string name;
    std::string bytes;
    std::string comment;
    int method{0};
};

struct ZipContents {
    bool opened{false};
    std::string comment;
    std::vector<ZipEntry> entries;  // in archive order
};

ZipContents read_zip_archive(const std::filesystem::path& path);

// The bytes of a file of the source tree (OSTREL_SOURCE_DIR, else the
// current folder), such as an expected file; a missing file fails the test.
std::string source_file(const std::string& relative);

// The bytes of a UTF-16LE text file with its byte-order mark, as the log and
// the programs' text files are written, holding the units.
std::string utf16_file(std::u16string_view text);

// The bytes of the 16-bit BMP file the programs write for the surface.
std::string bmp_file_bytes(const platform::Surface& surface);

// A 16-bit BMP file of the host; null when it is not one.
std::unique_ptr<platform::Surface> read_bmp_file(const std::filesystem::path& path);
