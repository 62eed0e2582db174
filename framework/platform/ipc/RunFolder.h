#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The current device's run/ folder, where locks, sockets and the window table
// live; made (mode 0700, private to the user) when it is missing. The folder
// being private is the first protection of everything in it: no other user
// can even reach the sockets. A folder that is not private (another user's,
// or one that others may write to, where they could take the instance locks
// or remove window entries) is not used: nothing then, and a line on
// standard error says what is wrong with it.
std::optional<std::filesystem::path> run_folder();

}  // namespace platform
