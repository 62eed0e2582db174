#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "keyboard_settings/MagnivaNamespace.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace magniva {

// Shared fixtures of the keyboard settings tests: where the keyboard's files
// lie in the device, and the expected files kept beside the tests.

inline const std::string kMagnivaFolder = "Program Files/Ostrel/Magniva/";
inline const std::string kSettingsFile = kMagnivaFolder + "settings.txt";
inline const std::string kLayoutsFolder = kMagnivaFolder + "layouts/";
inline const std::string kLayoutList = kLayoutsFolder + "layouts.ini";
inline const std::string kEnglishLayout = kLayoutsFolder + "english.txt";

// An ASCII text as the bytes of a UTF-16LE file with its byte-order mark.
inline std::string utf16_file(const std::string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Texts that are there but that the keyboard's readers cannot understand, so
// that they must leave them as they are: the ASCII text in encodings not
// recognised (any NUL character gives them away).
inline std::string utf16_big_endian_file(const std::string& text) {
    std::string bytes = "\xFE\xFF";
    for (const char c : text) {
        bytes += '\0';
        bytes += c;
    }
    return bytes;
}
inline std::string utf16_file_without_mark(const std::string& text) {
    return utf16_file(text).substr(2);
}

// The bytes of an expected file of tests/keyboard_settings/golden/.
inline std::string golden(const std::string& name) {
    return source_file("tests/keyboard_settings/golden/" + name);
}

// The permission bits of a file of the device; -1 when it is missing.
inline int file_mode(const TempDevice& device, const std::string& relative) {
    struct stat info;
    if (stat(device.host(relative).c_str(), &info) != 0) {
        return -1;
    }
    return static_cast<int>(info.st_mode & 0777);
}

// Makes a folder of the device (and its parents).
inline void make_folder(const TempDevice& device, const std::string& relative) {
    std::filesystem::create_directories(device.host(relative));
}

}  // namespace magniva
