/*
 * Tests SingleInstance, which finds an already running copy of a program, hands it the command
 * line or brings its dialog forward, and holds an instance lock meanwhile. FakeWindow registers a
 * top-level window backed by a window server that records every request, so each case can check
 * what a found window received. Cases cover which class names and titles match, the empty command
 * line marker, windows of ended or silent processes, the log written when logging is on, and real
 * second starts run as child processes. A search leaves the lock held, found or not, until
 * release_instance_mutex, unless no lock could be made.
 */
#include "framework/foundation/program/SingleInstance.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/InstanceLock.h"
#include "framework/platform/ipc/ProcessIdentity.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/ipc/WindowServer.h"
#include "framework/platform/text/Unicode.h"
#include "tests/framework/platform/ipc/ChildProcess.h"
#include "tests/support/TempDevice.h"

// The process environment, copied into each second start apart from the variables it overrides.
extern char** environ;

namespace foundation {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::WindowRequest;
using platform::WindowRequestKind;

namespace {

// A top-level window of some process: its socket and its table entry, with
// what reached it.
class FakeWindow {
public:
    // The server's handler records each request under the mutex and answers 1. A window is
    // registered only if the server started, so ok() reports both steps.
    FakeWindow(const WString& class_name, const WString& title) {
        server_ = platform::WindowServer::start([this](const WindowRequest& request) {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            return int64_t{1};
        });
        if (server_) {
            registration_ = platform::WindowRegistration::create(
                {class_name, title, true, server_->socket_path()});
        }
    }
    bool ok() const { return registration_ != nullptr; }

    // Returns a copy taken under the lock, since the server's handler can add requests while the
    // test reads.
    std::vector<WindowRequest> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The command lines handed over, decoded as the window does it.
    std::vector<WString> command_lines() {
        std::vector<WString> lines;
        for (const auto& request : requests()) {
            WString line;
            // Only copy-data requests with id 0 that decode as a command line count; any other
            // request is left out.
            if (request.kind == WindowRequestKind::CopyData && request.data_id == 0 &&
                SingleInstance::command_line_from_bytes(request.bytes, line)) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    bool brought_to_front() {
        for (const auto& request : requests()) {
            if (request.kind == WindowRequestKind::BringToFront) {
                return true;
            }
        }
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<WindowRequest> requests_;
    // Members are destroyed in reverse order, so registration_ goes first and removes the table
    // entry. The server then stops before the requests_ and mutex_ its handler uses are destroyed.
    std::unique_ptr<platform::WindowServer> server_;
    std::unique_ptr<platform::WindowRegistration> registration_;
};

// The text of a log file (UTF-16LE after a byte-order mark), as UTF-8.
std::string read_log(const TempDevice& device, const std::string& name) {
    // Skips the two-byte byte-order mark and joins each byte pair low byte first; a trailing odd
    // byte is dropped.
    const std::string bytes = device.read_file("Temp/" + name);
    WString text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += static_cast<WChar>(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    }
    return platform::utf16_to_utf8(text);
}

bool lock_is_free(const WString& program) {
    // Tries the program's lock with no wait, so a held lock is reported at once instead of
    // blocking.
    platform::InstanceLock probe(SingleInstance::class_name_for(program));
    return probe.acquire(0ms) == platform::FileLock::Result::Acquired;
}

}  // namespace

// The program's own class is "HideraClass_" followed by the program name, matched exactly. Only
// the first window with that class gets the command line. A window classed Dialog and titled with
// the program name is brought to the front instead. The first match in the order the windows were
// made ends the search.
TEST(SingleInstance, FindsTheRunningInstanceOrItsDialog) {
    const WString program = u"Tester";
    struct Window {
        WString class_name;
        WString title;
    };
    struct Case {
        const char* name;
        std::vector<Window> windows;
        WString command_line;
        bool found;
        // Per window: the command lines it received, and whether it was
        // brought to the front.
        std::vector<std::vector<WString>> received;
        std::vector<bool> fronted;
    };
    const WString own = u"HideraClass_Tester";
    const Case cases[] = {
        {"no windows", {}, u"run", false, {}, {}},
        {"running instance", {{own, u"Tester"}}, u"lock", true, {{u"lock"}}, {false}},
        {"empty command line", {{own, u"Tester"}}, u"", true, {{u""}}, {false}},
        {"first of two", {{own, u"A"}, {own, u"B"}}, u"x", true, {{u"x"}, {}}, {false, false}},
        {"another program", {{u"HideraClass_Other", u"Tester"}}, u"x", false, {{}}, {false}},
        {"class is only a prefix", {{own + u"2", u"Tester"}}, u"x", false, {{}}, {false}},
        {"dialog of the program", {{u"Dialog", u"Tester"}}, u"x", true, {{}}, {true}},
        {"dialog of another program", {{u"Dialog", u"Other"}}, u"x", false, {{}}, {false}},
        {"dialog before the window",
         {{u"Dialog", u"Tester"}, {own, u"Tester"}},
         u"x",
         true,
         {{}, {}},
         {true, false}},
        {"window before the dialog",
         {{own, u"Tester"}, {u"Dialog", u"Tester"}},
         u"x",
         true,
         {{u"x"}, {}},
         {false, false}},
    };
    for (const auto& c : cases) {
        // A fresh device per case keeps windows, locks and logs from carrying over between cases.
        TempDevice device;
        std::vector<std::unique_ptr<FakeWindow>> windows;
        for (const auto& w : c.windows) {
            windows.push_back(std::make_unique<FakeWindow>(w.class_name, w.title));
            ASSERT_TRUE(windows.back()->ok()) << c.name;
        }
        EXPECT_EQ(SingleInstance::show_running_instance_open_bracket(c.command_line, program),
                  c.found)
            << c.name;
        for (size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(windows[i]->command_lines(), c.received[i]) << c.name << " window " << i;
            EXPECT_EQ(windows[i]->brought_to_front(), c.fronted[i]) << c.name << " window " << i;
        }
        // Found or not, the lock stays held until released.
        EXPECT_TRUE(SingleInstance::holds_instance_mutex()) << c.name;
        EXPECT_FALSE(lock_is_free(program)) << c.name;
        SingleInstance::release_instance_mutex();
        EXPECT_FALSE(SingleInstance::holds_instance_mutex()) << c.name;
        EXPECT_TRUE(lock_is_free(program)) << c.name;
    }
}

// With the 12-unit prefix, a 27-unit name gives a 39-unit class that is found. A 28-unit name
// gives a 40-unit class that is not found, though the window is registered under exactly that
// class.
TEST(SingleInstance, ClassNamesBeyond39UnitsNeverMatch) {
    struct Case {
        const char* name;
        size_t program_length;
        bool found;
    };
    // "HideraClass_" has 12 units.
    const Case cases[] = {{"39 units", 27, true}, {"40 units", 28, false}};
    for (const auto& c : cases) {
        TempDevice device;
        const WString program(c.program_length, u'p');
        FakeWindow window(SingleInstance::class_name_for(program), program);
        ASSERT_TRUE(window.ok()) << c.name;
        EXPECT_EQ(SingleInstance::show_running_instance_open_bracket(u"x", program), c.found)
            << c.name;
        // The lock is released in both cases, since a search holds it whether or not it finds a
        // window.
        SingleInstance::release_instance_mutex();
    }
}

// An empty command line goes out with id 0 as the copy-data bytes of "%CommandLineEmpty%", and the
// receiver decodes it back to empty. A non-empty one is its UTF-16 units, low byte first, with no
// terminator.
TEST(SingleInstance, TheEmptyCommandLineTravelsAsAMarker) {
    TempDevice device;
    FakeWindow window(u"HideraClass_Tester", u"Tester");
    ASSERT_TRUE(window.ok());
    ASSERT_TRUE(SingleInstance::show_running_instance_open_bracket(u"", u"Tester"));
    SingleInstance::release_instance_mutex();
    const auto requests = window.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].data_id, 0u);
    EXPECT_EQ(requests[0].bytes, platform::copydata_bytes(u"%CommandLineEmpty%"));
    EXPECT_EQ(SingleInstance::command_line_bytes(u"ab"), (std::vector<uint8_t>{'a', 0, 'b', 0}));

    WString out = u"untouched";
    const std::vector<uint8_t> odd = {'a', 0, 'b'};
    // Three bytes cannot be whole UTF-16 units, so decoding fails and leaves the output as it was.
    EXPECT_FALSE(SingleInstance::command_line_from_bytes(odd, out));
    EXPECT_EQ(out, u"untouched");
}

// EnumProc returns true to keep searching. A window whose process has ended is passed over. A
// window whose pid and start time match a live process, here this one, ends the search even though
// its socket does not answer. The first search finds nothing and leaves the lock held until the
// end.
TEST(SingleInstance, AnUnreachableWindowCountsOnlyWhileItsProcessRuns) {
    TempDevice device;
    ASSERT_FALSE(SingleInstance::show_running_instance_open_bracket(u"x", u"Tester"));
    platform::WindowEntry window;
    window.class_name = u"HideraClass_Tester";
    window.socket_path = platform::Device::current().run_dir() / "w-1-1.sock";
    window.pid = ended_pid();
    EXPECT_TRUE(SingleInstance::EnumProc(window)) << "an ended process: search on";
    const auto self = platform::ProcessIdentity::self();
    window.pid = self.pid;
    window.process_start = self.start_time;
    EXPECT_FALSE(SingleInstance::EnumProc(window)) << "a live process that does not answer";
    SingleInstance::release_instance_mutex();
}

// Logging is switched on by a Log value of 1 under the registry key. It goes to Temp under the
// executable's file name plus ".txt". The expected text is the exact sequence of lines from the
// search that finds the window and from the later start whose 300-unit name cannot make a lock.
TEST(SingleInstance, LogsTheSearch) {
    const WString log_key = u"HKEY_CURRENT_USER\\Software\\Ostrel";
    set_app_path(u"\\Program Files\\Ostrel\\Tester\\Tester.exe");
    {
        TempDevice device;
        ASSERT_TRUE(registry_write_dword(log_key, u"Log", 1));
        FakeWindow window(u"HideraClass_Tester", u"Tester");
        ASSERT_TRUE(window.ok());
        ASSERT_TRUE(SingleInstance::show_running_instance_open_bracket(u"lock", u"Tester"));
        SingleInstance::release_instance_mutex();

        // A program name too long for a lock file: the lock cannot be made,
        // and the start goes on as a first instance without one.
        EXPECT_FALSE(SingleInstance::show_running_instance_open_bracket(u"", WString(300, u'n')));
        // The failed lock leaves nothing held, so this start needs no release.
        EXPECT_FALSE(SingleInstance::holds_instance_mutex());
        EXPECT_EQ(read_log(device, "Tester.exe.txt"),
                  "Application::show_running_instance_open_bracket cmd_line=lock\n"
                  "Application::EnumProc window found hwnd=1 1\n"
                  "Application::EnumProc window found 2\n"
                  "Application::show_running_instance_open_bracket cmd_line=\n"
                  "Application::show_running_instance_open_bracket mutex==0\n");
    }
    {
        TempDevice device;
        ASSERT_TRUE(registry_write_dword(log_key, u"Log", 1));
        FakeWindow dialog(u"Dialog", u"Tester");
        ASSERT_TRUE(dialog.ok());
        ASSERT_TRUE(SingleInstance::show_running_instance_open_bracket(u"run", u"Tester"));
        SingleInstance::release_instance_mutex();
        // A dialog match logs only the second kind of line.
        EXPECT_EQ(read_log(device, "Tester.exe.txt"),
                  "Application::show_running_instance_open_bracket cmd_line=run\n"
                  "Application::EnumProc window found 2\n");
    }
}

namespace {

constexpr const char16_t* kTwin = u"Twin";

// Starts this test program again as a second start of "Twin" with the
// command line, and returns its exit code.
int second_start(const TempDevice& device, const std::string& command_line) {
    // Runs this test binary again through /proc/self/exe with only the disabled test selected, so
    // the child performs one second start. gtest exits 0 when that test passes.
    char exe[4096];
    // readlink writes no terminator, so one byte is kept free and the terminator is written below.
    const ssize_t size = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (size <= 0) {
        return -1;
    }
    exe[size] = '\0';
    std::vector<std::string> args = {exe, "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=SingleInstanceProcesses.DISABLED_SecondStart"};
    // These three variables give the child the device root, its app path and its command line.
    // Inherited copies are dropped below so only these reach it.
    std::vector<std::string> env = {"OSTREL_DEVICE=" + device.root().string(),
                                    "OSTREL_APP=\\Program Files\\Ostrel\\Twin\\Second.exe",
                                    "OSTREL_TEST_COMMAND_LINE=" + command_line};
    for (char** item = environ; *item; ++item) {
        const std::string_view entry(*item);
        if (!entry.starts_with("OSTREL_DEVICE=") && !entry.starts_with("OSTREL_APP=") &&
            !entry.starts_with("OSTREL_TEST_COMMAND_LINE=")) {
            env.emplace_back(entry);
        }
    }
    std::vector<char*> argv, envp;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    for (auto& item : env) {
        envp.push_back(item.data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to /dev/null, keeping its gtest report out of this run's
    // output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, exe, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Any spawn or wait failure, or an abnormal exit, returns -1, which no caller expects.
    if (error != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace

// The second start itself, run only as a separate process by the test below.
TEST(SingleInstanceProcesses, DISABLED_SecondStart) {
    // Reads the command line that second_start put in the environment, and expects the search to
    // find the first start's window.
    const char* command_line = std::getenv("OSTREL_TEST_COMMAND_LINE");
    ASSERT_NE(command_line, nullptr);
    EXPECT_TRUE(SingleInstance::show_running_instance_open_bracket(
        platform::utf8_to_utf16(command_line), kTwin));
}

// The test process plays the first start of Twin and owns the FakeWindow. The child's log is
// Second.exe.txt because the child's app path names Second.exe.
TEST(SingleInstanceProcesses, SecondStartsHandTheirCommandLinesToTheFirst) {
    TempDevice device;
    set_app_path(u"\\Program Files\\Ostrel\\Twin\\Twin.exe");
    ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", 1));

    // The first start finds nobody and keeps the lock while it makes its
    // window; a second start made meanwhile waits for that window.
    ASSERT_FALSE(SingleInstance::show_running_instance_open_bracket(u"", kTwin));
    // Written by the thread and read only after join.
    std::optional<int> lock_start;
    std::thread early([&] { lock_start = second_start(device, "lock"); });
    FakeWindow window(SingleInstance::class_name_for(kTwin), kTwin);
    // Releasing the lock only after the window exists lets the waiting second start find it.
    SingleInstance::release_instance_mutex();
    // The thread is joined before any ASSERT can return, since destroying a joinable std::thread
    // ends the program.
    early.join();
    ASSERT_TRUE(window.ok());
    EXPECT_EQ(lock_start, 0);
    EXPECT_EQ(read_log(device, "Second.exe.txt"),
              "Application::show_running_instance_open_bracket cmd_line=lock\n"
              "Application::EnumProc window found hwnd=1 1\n"
              "Application::EnumProc window found 2\n");

    // A second start with an empty command line sends the marker, which the window's decoding
    // turns back into an empty line.
    EXPECT_EQ(second_start(device, ""), 0);
    EXPECT_EQ(window.command_lines(), (std::vector<WString>{u"lock", u""}));
    EXPECT_EQ(window.requests().back().bytes, platform::copydata_bytes(u"%CommandLineEmpty%"));
}

}  // namespace foundation
