#include "framework/platform/device/DeviceCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/framework/platform/ipc/ChildProcess.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;
using platform::Device;
using platform::device_problem;

namespace {

constexpr uid_t kNobody = 65534;

bool starts_with(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

}  // namespace

TEST(DeviceCheck, NamesWhatIsWrongWithTheDevice) {
    TempDevice temp;
    EXPECT_EQ(device_problem(Device(temp.root())), "");
    const fs::path missing = temp.root() / "missing";
    EXPECT_TRUE(
        starts_with(device_problem(Device(missing)),
                    "the device is missing or unreadable: " + missing.string() + " (missing)"))
        << device_problem(Device(missing));
    const fs::path file_root = temp.root() / "file";
    fs::create_directories(file_root);
    std::ofstream(file_root / "fs") << "not a folder";
    EXPECT_TRUE(starts_with(
        device_problem(Device(file_root)),
        "the device is missing or unreadable: " + (file_root / "fs").string() + " (not a folder)"));
    EXPECT_TRUE(starts_with(device_problem(Device(fs::path())), "no device folder: "));
}

// A device that can be read but not written is no missing device: the
// programs say it is read-only.
TEST(DeviceCheck, TellsAReadOnlyDeviceFromAMissingOne) {
    TempDevice temp;
    const std::string root = temp.root().string();
    // Others may look in, no one may write.
    ASSERT_EQ(chmod(root.c_str(), 0555), 0);
    ASSERT_EQ(chmod(temp.fs().c_str(), 0555), 0);
    const int code = run_in_child([&] {
        // The file modes do not hold root back: check as another user.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            return 3;
        }
        const std::string problem = device_problem(Device(root));
        return starts_with(problem, "the device is read-only: " + root + " (") ? 0 : 1;
    });
    chmod(temp.fs().c_str(), 0700);
    chmod(root.c_str(), 0700);
    if (code == 3) {
        GTEST_SKIP() << "setuid is not permitted here";
    }
    EXPECT_EQ(code, 0);
}
