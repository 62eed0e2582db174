#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Replaces a file's content as a whole: the text goes to temp (created anew,
// 0600, never through a symbolic link), which is then renamed over target, so
// a reader sees the old content or the new one and never a part. On failure
// target stays as it was and temp is gone.
bool replace_file(const std::filesystem::path& target, const std::filesystem::path& temp,
                  const std::string& text);

}  // namespace platform
