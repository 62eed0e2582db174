/*
 * Runs the device tool as a subprocess against a throwaway device folder and checks its exit
 * status and printed output. Every call goes through run_tool, so each command acts on the same
 * device. The tests rely on state lasting between runs: values set before init, or a value set,
 * then read, then deleted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;

namespace {

using DeviceToolRun = SubprocessResult;

// Runs the tool on a device and collects its output.
DeviceToolRun run_tool(const fs::path& device, std::vector<std::string> args) {
    // Inserting at the front keeps the caller's words after the device option, so {"init"} becomes
    // the tool path, --device, the device path, then init.
    args.insert(args.begin(), {OSTREL_DEVICE_TOOL, "--device", device.string()});
    return run_subprocess(args);
}

}  // namespace

TEST(DeviceTool, InitMakesAWorkingDevice) {
    TempDevice temp;
    // The space in the folder name checks that the path reaches the tool as one argument.
    const fs::path device = temp.root() / "new device";
    const DeviceToolRun init = run_tool(device, {"init"});
    ASSERT_EQ(init.status, 0) << init.out;
    EXPECT_TRUE(fs::is_directory(device / "fs" / "Windows" / "StartUp"));
    EXPECT_TRUE(fs::exists(device / "device.conf"));
    EXPECT_TRUE(fs::exists(device / "fs" / "Windows" / "tmail.exe"));
    struct stat info;
    ASSERT_EQ(stat((device / "registry.db").c_str(), &info), 0);
    // Only the permission bits are compared, so the registry file must be readable and writable by
    // its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(run_tool(device, {"reg", "get", "HKEY_CURRENT_USER\\Software\\Ostrel", "Log"}).out,
              "dword:0\n");
    // The home screen shows its edit-mode hint once on a new phone.
    EXPECT_EQ(
        run_tool(device, {"reg", "get", "HKEY_CURRENT_USER\\Software\\Ostrel\\Panemo", "First"})
            .out,
        "dword:1\n");
    EXPECT_EQ(run_tool(device, {"path"}).out, device.string() + "\n");
}

TEST(DeviceTool, InitKeepsTheUsersValues) {
    TempDevice temp;
    const fs::path device = temp.root();
    // Both values are set to the opposite of what init writes on a new device, so the reads after
    // init can tell a kept value from a reset one.
    ASSERT_EQ(
        run_tool(device, {"reg", "set", "HKEY_CURRENT_USER\\Software\\Ostrel", "Log", "dword:1"})
            .status,
        0);
    ASSERT_EQ(run_tool(device, {"reg", "set", "HKEY_CURRENT_USER\\Software\\Ostrel\\Panemo",
                                "First", "dword:0"})
                  .status,
              0);
    ASSERT_EQ(run_tool(device, {"init"}).status, 0);
    EXPECT_EQ(run_tool(device, {"reg", "get", "HKEY_CURRENT_USER\\Software\\Ostrel", "Log"}).out,
              "dword:1\n");
    EXPECT_EQ(
        run_tool(device, {"reg", "get", "HKEY_CURRENT_USER\\Software\\Ostrel\\Panemo", "First"})
            .out,
        "dword:0\n")
        << "the hint was seen already";
}

TEST(DeviceTool, RegistryValuesRoundTrip) {
    TempDevice temp;
    const fs::path device = temp.root();
    const std::string key = "HKEY_LOCAL_MACHINE\\Software\\Apps\\Test";
    struct Case {
        const char* data;
        const char* shown;
    };
    // A hex dword prints in decimal and hex bytes print without commas. The sz: prefix stores the
    // rest as text, so sz:dword:1 reads back as the string dword:1.
    const Case cases[] = {
        {"dword:42", "dword:42"},       {"dword:0xFFFFFFFF", "dword:4294967295"},
        {"hex:00,ff,10", "hex:00ff10"}, {"plain text \xC3\xA9", "plain text \xC3\xA9"},
        {"sz:dword:1", "dword:1"},      {"", ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run_tool(device, {"reg", "set", key, "Value", c.data}).status, 0) << c.data;
        // The value is set as Value, read as VALUE and later deleted as value, so value names are
        // matched regardless of case.
        const DeviceToolRun got = run_tool(device, {"reg", "get", key, "VALUE"});
        EXPECT_EQ(got.status, 0) << c.data;
        EXPECT_EQ(got.out, std::string(c.shown) + "\n") << c.data;
    }
    EXPECT_EQ(run_tool(device, {"reg", "del", key, "value"}).status, 0);
    EXPECT_EQ(run_tool(device, {"reg", "get", key, "Value"}).status, 1);
}

TEST(DeviceTool, RejectsBadInput) {
    TempDevice temp;
    const fs::path device = temp.root();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
    };
    // Status 2 marks usage and parse errors, such as a lower-case root or a dword beyond 32 bits.
    // Status 1 marks a value that is not there, whether it is read or deleted.
    const Case cases[] = {
        {"no command", {}, 2},
        {"unknown command", {"frobnicate"}, 2},
        {"root in lower case", {"reg", "set", "hkey_current_user\\x", "v", "1"}, 2},
        {"bad dword", {"reg", "set", "HKEY_CURRENT_USER\\x", "v", "dword:12z"}, 2},
        {"dword too large", {"reg", "set", "HKEY_CURRENT_USER\\x", "v", "dword:4294967296"}, 2},
        {"odd hex", {"reg", "set", "HKEY_CURRENT_USER\\x", "v", "hex:abc"}, 2},
        {"missing data", {"reg", "set", "HKEY_CURRENT_USER\\x", "v"}, 2},
        {"missing value", {"reg", "get", "HKEY_CURRENT_USER\\x", "v"}, 1},
        {"deleting a missing value", {"reg", "del", "HKEY_CURRENT_USER\\x", "v"}, 1},
        {"deleting from a key without it",
         {"reg", "del", "HKEY_CURRENT_USER\\Software\\Ostrel", "Nothing"},
         1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run_tool(device, c.args).status, c.status) << c.name;
    }
}
