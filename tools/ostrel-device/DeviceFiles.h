#pragma once

#include <filesystem>
#include <string>

// File helpers of the device tool. Everything it puts into a device is
// private to the user, like what the programs create there: files 0600,
// folders 0700.

// The host path of this tool's own executable; empty when it cannot be told.
std::filesystem::path own_executable();

// Writes a whole file through a temporary file beside it and a rename, so a
// program reading it meanwhile sees the old or the new content, never a part.
// The file ends up 0600 whatever mode an old one had.
bool write_private_file(const std::filesystem::path& path, const std::string& bytes);

// Copies a regular file the same way.
bool copy_private_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates a folder and the missing ones above it, each new one 0700. Folders
// that exist keep their modes.
bool make_private_folders(const std::filesystem::path& path);
