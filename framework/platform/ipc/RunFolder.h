#pragma once

#include <filesystem>

namespace platform {

// The current device's run/ folder, where locks, sockets and the window table
// live; made (mode 0700, private to the user) when it is missing. The folder
// being private is the first protection of everything in it: no other user
// can even reach the sockets.
std::filesystem::path run_folder();

}  // namespace platform
