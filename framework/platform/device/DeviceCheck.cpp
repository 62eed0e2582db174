/*
 * Checks that a device's root folder and its file-system folder exist, are folders, and can be
 * read, entered and written by this process, and turns the first failure into a message for the
 * user. device_problem checks the root before fs_root and stops at the first folder that fails, so
 * a missing root is reported before anything about the folder inside it.
 */
#include "framework/platform/device/DeviceCheck.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

namespace {

constexpr const char* kMakeOne =
    "; make one with \"ostrel-device init\" or point OSTREL_DEVICE at one";

// Why the programs cannot use a folder of the device; empty when they can.
std::string folder_problem(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    std::string problem;
    // not_found is tested before the error code because status also sets an error for a missing
    // path; in the other order a missing folder would show the library's message instead of
    // "missing".
    if (status.type() == std::filesystem::file_type::not_found) {
        problem = "missing";
    } else if (error) {
        problem = error.message();
    } else if (status.type() != std::filesystem::file_type::directory) {
        problem = "not a folder";
    } else if (access(folder.c_str(), R_OK | X_OK) != 0) {
        problem = std::strerror(errno);
    } else if (access(folder.c_str(), W_OK) != 0) {
        // Readable, but the programs keep their data in it.
        return "the device is read-only: " + folder.string() + " (" + std::strerror(errno) +
               "); the programs write to it: make it writable or point OSTREL_DEVICE at "
               "another device";
    } else {
        return {};
    }
    // Only the read-only case has its own message; every other problem shares this text with the
    // hint on how to make a device.
    return "the device is missing or unreadable: " + folder.string() + " (" + problem + ")" +
           kMakeOne;
}

}  // namespace

std::string device_problem(const Device& device) {
    if (device.root().empty()) {
        return "no device folder: neither OSTREL_DEVICE nor HOME is set; point OSTREL_DEVICE at "
               "a device";
    }
    for (const auto& folder : {device.root(), device.fs_root()}) {
        if (std::string problem = folder_problem(folder); !problem.empty()) {
            return problem;
        }
    }
    return {};
}

}  // namespace platform
