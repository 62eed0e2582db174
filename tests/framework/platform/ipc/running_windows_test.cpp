#include "framework/platform/ipc/RunningWindows.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/ProcessIdentity.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/ipc/WindowTable.h"
#include "tests/support/TempDevice.h"

using platform::EndProcessResult;
using platform::WindowEntry;

namespace {

// A child that only waits to be ended, with a window table entry written in
// its name (the table does not look at sockets). Like a program that takes
// the end signals as a request to close, or one that hangs, it does not end
// on them.
class RunningWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction previous {};
        sigaction(SIGTERM, &ignore, &previous);
        child_ = fork();
        if (child_ == 0) {
            pause();
            _exit(0);
        }
        sigaction(SIGTERM, &previous, nullptr);
        ASSERT_GT(child_, 0);
    }

    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }

    WindowEntry add_window(uint64_t start_time) {
        WindowEntry entry;
        entry.class_name = u"HideraClass_Pellow";
        entry.title = u"Pellow";
        entry.program = u"\\Program Files\\Ostrel\\Pellow\\Pellow.exe";
        entry.pid = child_;
        entry.process_start = start_time;
        entry.socket_name = "w-" + std::to_string(child_) + "-1.sock";
        std::string file;
        EXPECT_TRUE(platform::WindowTable::add(platform::Device::current().run_dir(), entry, file));
        return entry;
    }

    uint64_t child_start() const { return platform::ProcessIdentity::of(child_)->start_time; }

    bool child_ended() const {
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(child_, &status, WNOHANG) == child_) {
                return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    TempDevice device_;
    pid_t child_{-1};
};

}  // namespace

TEST_F(RunningWindowsTest, ListsTheWindowWithItsProgram) {
    const WindowEntry window = add_window(child_start());
    const auto found = platform::find_window(window.id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->program, u"\\Program Files\\Ostrel\\Pellow\\Pellow.exe");
    EXPECT_EQ(found->pid, child_);
    EXPECT_TRUE(platform::is_window(window.id));
    EXPECT_FALSE(platform::is_window(window.id + 1));
}

TEST_F(RunningWindowsTest, AWindowRecordsTheEntryItsProgramWasStartedFrom) {
    const auto socket =
        platform::Device::current().run_dir() / ("w-" + std::to_string(getpid()) + "-1.sock");
    setenv("OSTREL_APP", "\\Program Files\\Ostrel\\Magniva\\Magniva.exe", 1);
    const auto registration =
        platform::WindowRegistration::create({u"HideraClass_Magniva", u"Magniva", true, socket});
    unsetenv("OSTREL_APP");
    ASSERT_TRUE(registration);
    const auto found = platform::find_window(registration->entry().id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->program, u"\\Program Files\\Ostrel\\Magniva\\Magniva.exe");
}

TEST_F(RunningWindowsTest, EndsTheProcessThatStillOwnsTheWindow) {
    const WindowEntry window = add_window(child_start());
    EXPECT_EQ(platform::end_window_process(window), EndProcessResult::Ended);
    // Left running, the child is ended by the fixture.
    ASSERT_TRUE(child_ended());
    child_ = -1;
}

TEST_F(RunningWindowsTest, NeverSignalsAPidThatWasReused) {
    // The entry was written by an earlier process that had this pid: its
    // start time is not the running process's.
    const WindowEntry stale = add_window(child_start() - 1);
    EXPECT_FALSE(platform::is_window(stale.id)) << "the table leaves out an ended owner";
    EXPECT_NE(platform::end_window_process(stale), EndProcessResult::Ended);

    // A window listed earlier whose entry has since been replaced by one of
    // another process under the same pid.
    WindowEntry listed = add_window(child_start());
    listed.process_start -= 1;
    EXPECT_NE(platform::end_window_process(listed), EndProcessResult::Ended);

    // A window that has no known start time is not enough either.
    WindowEntry unknown = add_window(0);
    EXPECT_NE(platform::end_window_process(unknown), EndProcessResult::Ended);

    EXPECT_TRUE(platform::ProcessIdentity::of(child_).has_value()) << "the child still runs";
}
