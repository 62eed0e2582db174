#include "framework/platform/device/DeviceCheck.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

namespace {

std::string folder_problem(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return "missing";
    }
    if (error) {
        return error.message();
    }
    if (status.type() != std::filesystem::file_type::directory) {
        return "not a folder";
    }
    if (access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
        return std::strerror(errno);
    }
    return {};
}

}  // namespace

std::string device_problem(const Device& device) {
    for (const auto& folder : {device.root(), device.fs_root()}) {
        const std::string problem = folder_problem(folder);
        if (!problem.empty()) {
            return "the device is missing or unreadable: " + folder.string() + " (" + problem +
                   "); make one with \"ostrel-device init\" or point OSTREL_DEVICE at one";
        }
    }
    return {};
}

}  // namespace platform
