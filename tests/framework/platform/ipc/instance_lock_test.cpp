/*
 * Checks InstanceLock, a file lock named after a window class in the device's run folder. acquire
 * takes a wait and reports Acquired, TimedOut or Failed. Other processes are made with
 * run_in_child and fork to prove the lock holds across processes and is let go when its holder
 * dies. Further checks show that two locks of one class in one process also exclude each other,
 * that the file name comes from the class with '/' made safe, and that the file is left with mode
 * 0600.
 */
#include "framework/platform/ipc/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>

#include "framework/platform/device/Device.h"
#include "tests/framework/platform/ipc/ChildProcess.h"
#include "tests/support/TempDevice.h"

using namespace std::chrono_literals;
using platform::FileLock;
using platform::InstanceLock;

namespace {

constexpr const char16_t* kClass = u"HideraClass_Tester";

// Only the permission bits are compared, and 0 means stat failed.
unsigned mode_of(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

}  // namespace

TEST(InstanceLock, ExcludesAnotherProcessUntilReleased) {
    TempDevice device;
    InstanceLock lock(kClass);
    // A zero wait tries once.
    ASSERT_EQ(lock.acquire(0ms), FileLock::Result::Acquired);
    EXPECT_TRUE(lock.held());

    // The other start gives up after its bounded wait instead of hanging.
    EXPECT_EQ(run_in_child([] {
                  // The parent still holds the lock, so the child must give up after 50 ms with
                  // nothing held.
                  InstanceLock other(kClass);
                  return other.acquire(50ms) == FileLock::Result::TimedOut && !other.held() ? 0 : 1;
              }),
              0);

    lock.release();
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(run_in_child([] {
                  InstanceLock other(kClass);
                  return other.acquire(0ms) == FileLock::Result::Acquired ? 0 : 1;
              }),
              0);
}

TEST(InstanceLock, EndsWithAHolderThatDies) {
    TempDevice device;
    // The pipe makes the parent wait until the child has tried the lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        InstanceLock lock(kClass);
        const char byte = lock.acquire(0ms) == FileLock::Result::Acquired ? 1 : 0;
        (void)!write(ready[1], &byte, 1);
        // The child never exits on its own; only the SIGKILL below ends it.
        while (true) {
            pause();
        }
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    InstanceLock lock(kClass);
    // While the holder lives, a 20 ms wait times out.
    EXPECT_EQ(lock.acquire(20ms), FileLock::Result::TimedOut);

    // Killed without any chance to clean up: the kernel lets go of the lock.
    kill(holder, SIGKILL);
    int status = 0;
    // Reaping the child before retrying makes sure it has ended.
    waitpid(holder, &status, 0);
    EXPECT_EQ(lock.acquire(0ms), FileLock::Result::Acquired);
    close(ready[0]);
    close(ready[1]);
}

TEST(InstanceLock, TwoLocksInOneProcessExcludeEachOther) {
    TempDevice device;
    InstanceLock first(kClass);
    InstanceLock second(kClass);
    InstanceLock other_program(u"HideraClass_Other");
    ASSERT_EQ(first.acquire(0ms), FileLock::Result::Acquired);
    // Acquiring again through the object that holds the lock succeeds.
    EXPECT_EQ(first.acquire(0ms), FileLock::Result::Acquired) << "already held here";
    // A second object of the same class in the same process is still shut out.
    EXPECT_EQ(second.acquire(10ms), FileLock::Result::TimedOut);
    // A lock of another class is independent.
    EXPECT_EQ(other_program.acquire(0ms), FileLock::Result::Acquired);
    first.release();
    EXPECT_EQ(second.acquire(0ms), FileLock::Result::Acquired);
}

TEST(InstanceLock, LockFileIsPrivateAndNamedAfterTheClass) {
    TempDevice device;
    const auto run = platform::Device::current().run_dir();
    struct Case {
        const char* name;
        WString class_name;
        std::string file;
    };
    // A non-ASCII class name becomes a UTF-8 file name, and '/' becomes '_', so "../x" cannot
    // leave the run folder.
    const Case cases[] = {
        {"plain", u"HideraClass_Panemo", "HideraClass_Panemo.lock"},
        {"non-ASCII", u"HideraClass_\u00c9t\u00e9", "HideraClass_\xC3\x89t\xC3\xA9.lock"},
        {"slash stays in the folder", u"HideraClass_../x", "HideraClass_.._x.lock"},
    };
    for (const auto& c : cases) {
        InstanceLock lock(c.class_name);
        EXPECT_EQ(lock.path(), run / c.file) << c.name;
        ASSERT_EQ(lock.acquire(0ms), FileLock::Result::Acquired) << c.name;
        EXPECT_EQ(mode_of(lock.path()), 0600u) << c.name;
    }

    // A lock file left with a looser mode is made private again.
    const auto loose = run / "HideraClass_Loose.lock";
    // The file is made beforehand and loosened to 0644, so acquire must tighten it.
    std::ofstream(loose) << "";
    chmod(loose.c_str(), 0644);
    InstanceLock lock(u"HideraClass_Loose");
    ASSERT_EQ(lock.acquire(0ms), FileLock::Result::Acquired);
    EXPECT_EQ(mode_of(loose), 0600u);
}

TEST(InstanceLock, FailsWhenNoLockFileCanBeMade) {
    TempDevice device;
    // With no parent folder, the result is Failed rather than TimedOut.
    FileLock missing_folder(device.root() / "no-such-folder" / "x.lock");
    EXPECT_EQ(missing_folder.acquire(0ms), FileLock::Result::Failed);
    // A class name of 300 extra characters cannot make a lock file and fails without holding
    // anything.
    InstanceLock too_long(u"HideraClass_" + WString(300, u'x'));
    EXPECT_EQ(too_long.acquire(0ms), FileLock::Result::Failed);
    EXPECT_FALSE(too_long.held());
}
