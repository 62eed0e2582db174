#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The files a tool reads and writes. On failure each says why in problem, as
// one phrase naming the file ("cannot read in.skin: No such file or
// directory"), ready for ToolUsage::fail.

// The whole content of an input file, of at most max_bytes. Whatever the file
// is (a pipe, a device such as /dev/zero), no more than max_bytes + 1 bytes
// are read: one byte more tells a file that is too large.
std::optional<std::string> read_input_file(const std::filesystem::path& path, size_t max_bytes,
                                           std::string& problem);

// Writes bytes to a temporary file beside path and renames it over path, so
// the output is there whole or not at all.
bool write_output_file(const std::filesystem::path& path, std::string_view bytes,
                       std::string& problem);
