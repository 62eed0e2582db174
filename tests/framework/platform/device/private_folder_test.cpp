/*
 * Tests private_folder_problem, which returns an empty string for an acceptable folder, or a
 * message naming the folder and what is wrong with it. It also tests how create_device_layout
 * deals with its run folder. Cases that need to give a folder to another user run only where chown
 * succeeds, which is normally as root.
 */
#include "framework/platform/device/PrivateFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/platform/device/DeviceLayout.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;
using platform::private_folder_problem;

TEST(PrivateFolder, RefusesFoldersOthersMayChange) {
    TempDevice device;
    const fs::path folder = device.root() / "private";
    struct Case {
        const char* name;
        mode_t mode;
        bool foreign_owner;
        const char* problem;  // a part of the text; null: no problem
    };
    // Read and search bits for others are accepted. Any group or other write bit is a problem,
    // even with the sticky bit set, and the message shows the mode in octal with the sticky bit,
    // as "1777".
    const Case cases[] = {
        {"0700", 0700, false, nullptr},
        {"readable by others", 0755, false, nullptr},
        {"searchable only", 0711, false, nullptr},
        {"writable by all", 0777, false, "may be written by other users (mode 0777)"},
        {"writable by the group", 0770, false, "(mode 0770)"},
        {"writable by others", 0702, false, "(mode 0702)"},
        {"sticky but writable", 01777, false, "(mode 1777)"},
        {"another user's", 0700, true, "belongs to user 65534"},
    };
    for (const Case& c : cases) {
        fs::create_directory(folder);
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0) << c.name;
        // Only root may give a folder away, so elsewhere this case is skipped and the folder is
        // removed so the next case starts fresh.
        if (c.foreign_owner && chown(folder.c_str(), 65534, 65534) != 0) {
            fs::remove(folder);
            continue;  // only root may give a folder away
        }
        const std::string problem = private_folder_problem(folder);
        if (c.problem) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
            // Every problem text includes the folder's path.
            EXPECT_NE(problem.find(folder.string()), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(problem, "") << c.name;
        }
        fs::remove(folder);
    }
    std::ofstream(folder) << "a file";
    // A regular file at the folder's path, and a missing path, each get their own message.
    EXPECT_NE(private_folder_problem(folder).find("is not a folder"), std::string::npos);
    EXPECT_NE(private_folder_problem(device.root() / "missing").find("cannot be used"),
              std::string::npos);
}

TEST(PrivateFolder, DeviceLayoutRefusesARunFolderOfAnotherUser) {
    TempDevice device;
    std::string error;
    EXPECT_TRUE(platform::create_device_layout(device.root(), error)) << error;
    // A run folder that only lost its mode is made private again.
    chmod((device.root() / "run").c_str(), 0777);
    EXPECT_TRUE(platform::create_device_layout(device.root(), error)) << error;
    // The || means chown is tried only when running as root. Any other run skips the rest.
    if (geteuid() != 0 || chown((device.root() / "run").c_str(), 65534, 65534) != 0) {
        GTEST_SKIP() << "needs root to give the folder away";
    }
    // A foreign owner, unlike a loose mode, is not repaired: the layout is refused and the error
    // names the owning uid.
    EXPECT_FALSE(platform::create_device_layout(device.root(), error));
    EXPECT_NE(error.find("belongs to user 65534"), std::string::npos) << error;
}
