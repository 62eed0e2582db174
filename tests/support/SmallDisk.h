#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/FullDisk.h"

// A test on a small disk of its own that runs with every check of a test:
// the test comes in two parts, two tests of one binary. The outer one runs
// the inner one in a child process (run_on_small_disk); the inner one first
// enters its small disk (enter_small_disk, see mount_small_disk), then does
// its work there, filling the disk with fill_disk. Where no namespace can be
// made, the outer test skips.

// Runs the test named ("Suite.Name") in a child process of this binary,
// whose `folder` (made when missing) is a tmpfs of `bytes` bytes. When it
// does not pass, the calling test fails with what it wrote. False when no
// namespace can be made here: the calling test then skips.
bool run_on_small_disk(const std::string& test, const std::filesystem::path& folder, size_t bytes);

// In the inner test: mounts the small disk and gives its folder; nothing in
// any other run, or when the namespace could not be made (the inner test
// then skips with the text kNoSmallDisk, which the outer one looks for).
std::optional<std::filesystem::path> enter_small_disk();
inline constexpr const char* kNoSmallDisk = "no private mount namespace can be made here";
// True in a run by run_on_small_disk, before or after entering.
bool on_small_disk_run();
