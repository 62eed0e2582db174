#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "framework/platform/text/WString.h"

namespace platform {

// The phone's special folders, by the shell's folder id (CSIDL).
struct SpecialFolder {
    int id;
    const char16_t* device_path;
};
const std::vector<SpecialFolder>& special_folders();
// The device path of a special folder; empty for an id the phone has not.
WString special_folder_path(int id);

// Creates the folders of a device (fs/ with the special folders, \Temp, the
// storage cards of the profile, run/ private to the user) and writes
// device.conf with the default profile when it is missing. Existing content is
// kept. Returns false with a message when a folder cannot be made or run/
// cannot be made private (it belongs to another user).
bool create_device_layout(const std::filesystem::path& root, std::string& error);

}  // namespace platform
