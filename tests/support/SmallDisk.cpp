#include "tests/support/SmallDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/Subprocess.h"

namespace fs = std::filesystem;

namespace {

// The disk's size and folder, handed to the inner test: "<bytes>:<folder>".
constexpr const char* kVariable = "OSTREL_SMALL_DISK";

bool write_whole(const char* file, const std::string& text) {
    const int fd = open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}

// The process becomes root of a user namespace of its own (mapped to the
// user it was), with a mount namespace of its own; as root, the mount
// namespace alone does.
bool enter_namespace() {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        return write_whole("/proc/self/setgroups", "deny") &&
               write_whole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
               write_whole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    return uid == 0 && unshare(CLONE_NEWNS) == 0;
}

}  // namespace

bool run_on_small_disk(const std::string& test, const fs::path& folder, size_t bytes) {
    fs::create_directories(folder);
    const SubprocessResult result = run_subprocess(
        {"/proc/self/exe", "--gtest_filter=" + test},
        {std::string(kVariable) + "=" + std::to_string(bytes) + ":" + folder.string()}, 120000,
        true);
    if (result.out.find(kNoSmallDisk) != std::string::npos) {
        return false;
    }
    EXPECT_TRUE(result.status == 0 && result.out.find("[  PASSED  ] 1 test") != std::string::npos)
        << test << " on its small disk:\n"
        << result.out;
    return true;
}

bool on_small_disk_run() {
    return std::getenv(kVariable) != nullptr;
}

std::optional<fs::path> enter_small_disk() {
    const char* value = std::getenv(kVariable);
    const std::string text = value ? value : "";
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const std::string options = "size=" + text.substr(0, colon);
    const fs::path folder = text.substr(colon + 1);
    // Private first, so that the mount never reaches the namespace it came from.
    if (!enter_namespace() || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        return std::nullopt;
    }
    return folder;
}

bool mount_roomy_disk(const fs::path& folder, size_t bytes) {
    const std::string options = "mode=0700,size=" + std::to_string(bytes);
    return mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

void fill_disk(const fs::path& folder) {
    const int fd =
        open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    // Ever smaller writes, down to the last byte that fits.
    const std::vector<char> zeros(1 << 16, 0);
    for (size_t size = zeros.size(); size > 0; size /= 2) {
        while (write(fd, zeros.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    close(fd);
}
