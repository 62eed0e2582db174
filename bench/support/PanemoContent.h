#pragma once

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "bench/support/BenchDevice.h"
#include "framework/foundation/io/Paths.h"

// Panemo's built content (its output folder, `content`) copied into the
// device's program folder, and Panemo made the running program, headless.
// Returns the program folder on the host; empty when the copy failed.
inline std::filesystem::path install_panemo(const BenchDevice& device,
                                            const std::filesystem::path& content) {
    setenv("OSTREL_DISPLAY", "headless", 1);
    foundation::set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
    const std::filesystem::path folder = device.root() / "fs/Program Files/Ostrel/Panemo";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::copy(content, folder,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          error);
    return error ? std::filesystem::path() : folder;
}
