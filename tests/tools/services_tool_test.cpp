/*
 * Runs the device tool as a child process against a fresh temporary device and checks its effects
 * through the device's journal.log. The tests cover three things: registry writes starting the
 * programs registered to watch a value, the browser handing web addresses to the host only when
 * the profile allows it, and received messages starting the unread watcher. Each call goes through
 * tool(), which aims the tool at this test's device. events() and wait_for_event() then read back
 * the journal lines the tool and the programs it starts have written.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/platform/registry/RegistryNotification.h"
#include "framework/platform/registry/RegistryStore.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;

namespace {

// The key that holds the unread message count. In the C++ literal each doubled backslash is one
// backslash, so the tool receives the usual single-backslash registry path.
constexpr const char* kUnread = "HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread";

class ServicesToolTest : public testing::Test {
protected:
    // Puts the tool's path and "--device <root>" before the caller's arguments, so every call
    // works on this test's device. Environment entries in env are passed on to run_subprocess
    // unchanged.
    SubprocessResult tool(std::vector<std::string> args,
                          const std::vector<std::string>& env = {}) const {
        args.insert(args.begin(), {OSTREL_DEVICE_TOOL, "--device", device_.root().string()});
        return run_subprocess(args, env);
    }

    // The journal's lines whose event is the given one, without time stamps.
    std::vector<std::string> events(const std::string& event) const {
        std::vector<std::string> found;
        std::ifstream in(device_.root() / "journal.log");
        std::string line;
        while (std::getline(in, line)) {
            // A line counts only when " event " begins at the line's second space, which makes the
            // event the third space-separated field after the two stamp fields. A line that holds
            // the event word only later, for example as an argument, is skipped. For "D T start
            // x", at is the second space and substr(at + 1) gives "start x".
            const auto at = line.find(" " + event + " ");
            if (at != std::string::npos && at == line.find(' ', line.find(' ') + 1)) {
                found.push_back(line.substr(at + 1));
            }
        }
        return found;
    }

    // Started programs write their lines a moment later.
    bool wait_for_event(const std::string& event) const {
        // Polls up to 500 times at 10 ms, about five seconds in all, rereading the whole journal
        // each time.
        for (int i = 0; i < 500 && events(event).empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Checks once more after the loop, so a line written during the last sleep still counts.
        return !events(event).empty();
    }

    // Each test gets its own device root, so journals and registries never carry over between
    // tests.
    TempDevice device_;
};

}  // namespace

TEST_F(ServicesToolTest, AWriteByTheToolStartsTheRegisteredProgram) {
    ASSERT_EQ(tool({"init"}).status, 0);
    platform::RegistryNotification watch;
    watch.name = u"Ostrel.Watch";
    watch.root = u"HKEY_CURRENT_USER";
    watch.key = u"System\\State\\Messages\\SMS\\Unread";
    watch.value = u"Count";
    watch.command_line = u"\\Windows\\cprog.exe -x";
    {
        auto store = platform::RegistryStore::open(device_.root() / "registry.db");
        ASSERT_EQ(store->add_notification(watch), platform::kNotificationOk);
    }
    // A listed entry has five tab-separated fields: the name, the watched path with the value name
    // appended, the condition, the command line and the flags in hex.
    const SubprocessResult listed = tool({"notify", "list"});
    // Backslashes are escaped like everything else in a list.
    EXPECT_EQ(listed.out,
              "Ostrel.Watch\t"
              "HKEY_CURRENT_USER\\\\System\\\\State\\\\Messages\\\\SMS\\\\Unread\\\\Count\t"
              "& 0xFFFFFFFF != 0x00000000\t\\\\Windows\\\\cprog.exe -x\t0x0\n");

    ASSERT_EQ(tool({"reg", "set", kUnread, "Count", "dword:2"}).status, 0);
    // The second write sets the same value 2 again, and only one start is expected, so a write
    // that leaves the value unchanged starts nothing. Without kNoNameOnCommandLine, the
    // notification's name is appended to the command line.
    ASSERT_EQ(tool({"reg", "set", kUnread, "Count", "dword:2"}).status, 0);
    EXPECT_EQ(events("start"),
              (std::vector<std::string>{"start \\Windows\\cprog.exe -x Ostrel.Watch"}));
    // The dialer records the arguments it received.
    ASSERT_TRUE(wait_for_event("cprog"));
    EXPECT_EQ(events("cprog"), (std::vector<std::string>{"cprog -x Ostrel.Watch"}));
}

TEST_F(ServicesToolTest, TheBrowserOpensWebAddressesOnTheHostOnlyWhenAllowed) {
    // A stand-in opener that does nothing, found first on the PATH.
    const fs::path bin = device_.root() / "bin";
    // The PATH below holds only this folder, so the tool's lookup of xdg-open finds the link to
    // /bin/true and nothing opens on the host.
    fs::create_directories(bin);
    fs::create_symlink("/bin/true", bin / "xdg-open");
    const std::vector<std::string> env = {"PATH=" + bin.string()};
    struct Case {
        const char* profile;
        const char* address;
        bool opened;
    };
    // An empty profile never opens anything. With opening allowed, http and https open whatever
    // the case of the scheme, while file: and javascript: addresses are still refused.
    const Case cases[] = {
        {"", "https://example.com/", false},
        {"open_urls_on_host = 1\n", "HTTPS://example.com/", true},
        {"open_urls_on_host = 1\n", "http://example.com/x?a=1", true},
        {"open_urls_on_host = 1\n", "file:///etc/passwd", false},
        {"open_urls_on_host = 1\n", "javascript:alert(1)", false},
    };
    for (const Case& c : cases) {
        // Each case rewrites the profile and deletes the journal, so the events counted are only
        // those of this case.
        std::ofstream(device_.root() / "device.conf") << c.profile;
        fs::remove(device_.root() / "journal.log");
        ASSERT_EQ(tool({"system", "iexplore.exe", c.address}, env).status, 0) << c.address;
        EXPECT_EQ(events("iexplore"),
                  (std::vector<std::string>{"iexplore " + std::string(c.address)}));
        // The browser's own line is written in every case; only the host-open line depends on the
        // profile and the scheme.
        EXPECT_EQ(events("host-open").size(), c.opened ? 1u : 0u) << c.address;
    }
}

TEST_F(ServicesToolTest, AReceivedMessageStartsTheUnreadRegistrationOncePerChange) {
    ASSERT_EQ(tool({"init"}).status, 0);
    platform::RegistryNotification watch;
    watch.name = u"Ostrel.Unread";
    watch.root = u"HKEY_CURRENT_USER";
    watch.key = u"System\\State\\Messages\\SMS\\Unread";
    watch.value = u"Count";
    // The quoted program path must come out unquoted in the start line below, and
    // kNoNameOnCommandLine keeps the name off it.
    watch.command_line = u"\"\\Windows\\cprog.exe\" message";
    watch.flags = platform::kNoNameOnCommandLine;
    {
        auto store = platform::RegistryStore::open(device_.root() / "registry.db");
        ASSERT_EQ(store->add_notification(watch), platform::kNotificationOk);
    }
    const std::string before = tool({"reg", "get", kUnread, "Count"}).out;
    ASSERT_EQ(tool({"sms", "receive", "--from", "+15550123", "--text", "one"}).status, 0);
    ASSERT_EQ(tool({"sms", "receive", "--from", "+15550123", "--text", "two"}).status, 0);
    const std::string after = tool({"reg", "get", kUnread, "Count"}).out;
    EXPECT_NE(before, after);
    // substr(6) skips "dword:", and stoul stops at the trailing newline. Starting from
    // "dword:1\n", the two messages must give "dword:3\n".
    EXPECT_EQ(after, "dword:" + std::to_string(std::stoul(before.substr(6)) + 2) + "\n");
    // Two changes of the count, two starts; a write of the same count none.
    ASSERT_EQ(tool({"reg", "set", kUnread, "Count", after.substr(0, after.size() - 1)}).status, 0);
    EXPECT_EQ(events("start"), (std::vector<std::string>(2, "start \\Windows\\cprog.exe message")));
}
