/*
 * Checks that a run folder others could change is refused everywhere it is used. While the folder
 * is writable by the group or by all, or owned by another user, the folder lookup, instance locks,
 * the window table, the window server and window registration all fail. Once the folder is 0700
 * and the user's own again, the folder, locks and table work as before.
 */
#include "framework/platform/ipc/RunFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/InstanceLock.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/ipc/WindowServer.h"
#include "framework/platform/ipc/WindowTable.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace platform;

TEST(RunFolder, AFolderOthersMayChangeIsNotUsed) {
    TempDevice device;
    const fs::path run = Device::current().run_dir();
    // This window is registered while the folder is still private. The table must leave it out
    // while the folder is refused, and list it as its one entry afterwards.
    auto window =
        WindowRegistration::create({u"HideraClass_Panemo", u"Panemo", true, run / "w-1-1.sock"});
    ASSERT_TRUE(window);

    struct Case {
        const char* name;
        mode_t mode;
        bool foreign_owner;
    };
    const Case cases[] = {
        {"writable by all", 0777, false},
        {"writable by the group", 0770, false},
        {"another user's", 0700, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chmod(run.c_str(), c.mode), 0) << c.name;
        if (c.foreign_owner && chown(run.c_str(), 65534, 65534) != 0) {
            continue;  // only root may give a folder away
        }
        EXPECT_FALSE(run_folder()) << c.name;
        InstanceLock lock(u"HideraClass_Magniva");
        // With a zero wait the refused folder must give Failed, and the next check makes sure no
        // lock file was left in it.
        EXPECT_EQ(lock.acquire(0ms), FileLock::Result::Failed) << c.name;
        EXPECT_FALSE(fs::exists(run / "HideraClass_Magniva.lock")) << c.name;
        EXPECT_TRUE(enumerate_windows().empty()) << c.name;
        EXPECT_FALSE(WindowServer::start([](const WindowRequest&) { return int64_t{0}; }))
            << c.name;
        EXPECT_FALSE(WindowRegistration::create(
            {u"HideraClass_Pellow", u"Pellow", true, run / "w-1-2.sock"}))
            << c.name;
        // Giving the folder back to the test's own user keeps the next case's chmod, and the
        // checks after the loop, working. For the mode-only cases this changes nothing.
        ASSERT_EQ(chown(run.c_str(), geteuid(), getegid()), 0);
    }

    // Made private again, the folder is used again.
    ASSERT_EQ(chmod(run.c_str(), 0700), 0);
    EXPECT_EQ(run_folder(), run);
    EXPECT_EQ(InstanceLock(u"HideraClass_Magniva").acquire(0ms), FileLock::Result::Acquired);
    EXPECT_EQ(enumerate_windows().size(), 1u);
}
