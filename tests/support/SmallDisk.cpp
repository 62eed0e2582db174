#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/Subprocess.h"

namespace fs = std::filesystem;

namespace {

// The disk's size and folder, handed to the inner test: "<bytes>:<folder>".
constexpr const char* kVariable = "OSTREL_SMALL_DISK";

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

// The inner test is a process of its own, started for this: the mount may
// change the whole process.
std::optional<fs::path> enter_small_disk() {
    const char* value = std::getenv(kVariable);
    const std::string text = value ? value : "";
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const fs::path folder = text.substr(colon + 1);
    if (!mount_small_disk(folder, text.substr(0, colon))) {
        return std::nullopt;
    }
    return folder;
}
