#pragma once

#include <filesystem>
#include <string>

namespace platform {

// What makes a folder unfit to hold the user's private files (locks,
// sockets, the window table): it is not a folder, it belongs to another
// user, or its group or others may write to it and so could replace or
// remove what is in it. Empty when the folder is fit; every text names the
// folder.
std::string private_folder_problem(const std::filesystem::path& folder);

}  // namespace platform
