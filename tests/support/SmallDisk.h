#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// A disk of a test's own that it may fill: a tmpfs of a few bytes mounted in
// a private mount namespace, seen by one process and its children only. The
// test comes in two parts, two tests of one binary: the outer one runs the
// inner one in a child process (run_on_small_disk), and the inner one first
// enters its small disk (enter_small_disk), then does its work there with
// the usual checks. A user namespace makes the mount possible without being
// root; where none can be made (and the test does not run as root), the
// outer test skips.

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
// In the inner test, once entered: a disk of its own for a folder inside
// the small one (which must exist), private to its owner, for what the test
// does not mean to fill. False when it cannot be mounted.
bool mount_roomy_disk(const std::filesystem::path& folder, size_t bytes);

// Writes a file in the folder until its disk takes no byte more.
void fill_disk(const std::filesystem::path& folder);
