/*
 * Runs each command-line tool as its own process through run_tool_apart and checks its exit
 * status, standard output and standard error against the manners the tools keep. Each test walks a
 * table of argument lists, one run per case. Every expectation carries the case's name or expected
 * message, so a failing row can be found. The fixture's TempDevice gives the device tool a folder,
 * and a path inside it that is never made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDevice.h"
#include "tests/tools/ToolRun.h"

// The manners every tool keeps: --help prints the usage to standard output
// and exits 0; a wrong or missing argument prints one line naming it and
// then the usage to standard error and exits 2; a failure names the program
// and the reason on standard error and exits 1. scripts/tool-manners checks
// every tool and sub-command the same way and writes docs/tools.md.

namespace fs = std::filesystem;

namespace {

// A device, and a folder where nothing is.
class ToolManners : public ::testing::Test {
protected:
    // The fixture's device folder. Its root also serves as an existing folder, and as a directory
    // that cannot be read as a file.
    TempDevice temp_;
    // Built from temp_, so it must be declared after temp_: members are set up in the order they
    // are declared.
    const std::string nowhere_ = (temp_.root() / "nowhere").string();
};

}  // namespace

TEST_F(ToolManners, HelpPrintsTheUsageToStandardOutput) {
    const std::vector<std::vector<std::string>> cases = {
        {OSTREL_SKIN_DUMP, "--help"},
        {OSTREL_SKIN_COMPILE, "--help"},
        {OSTREL_LANGUAGE_COMPILE, "-h"},
        {OSTREL_PICTURE_CONVERT, "--help"},
        {OSTREL_DEVICE_TOOL, "--help"},
        // A command's help needs no device.
        {OSTREL_DEVICE_TOOL, "--device", nowhere_, "state", "--help"},
        {OSTREL_DEVICE_TOOL, "--device", nowhere_, "sms", "read", "--help"},
        {OSTREL_DEVICE_TOOL, "--device", nowhere_, "system", "--help"},
        {OSTREL_DEVICE_TOOL, "--device", nowhere_, "path", "-h"},
    };
    for (const auto& args : cases) {
        const ToolRun run = run_tool_apart(args);
        // Failure messages label each case with the tool's file name followed by the help flag.
        const std::string name = fs::path(args[0]).filename().string() + " " + args.back();
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        // rfind from position 0 can only match at the start, so this asserts that the output
        // begins with "usage: ".
        EXPECT_EQ(run.out.rfind("usage: ", 0), 0u) << name << ": " << run.out;
        EXPECT_EQ(run.err, "") << name;
    }
    // Asking a command for help must not create the device folder it names.
    EXPECT_FALSE(fs::exists(nowhere_));
}

TEST_F(ToolManners, AWrongOrMissingArgumentIsNamedBeforeTheUsage) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Cases that get past --device use this existing folder, so the refusal comes from the
    // arguments that follow it.
    const std::string root = temp_.root().string();
    const Case cases[] = {
        {{OSTREL_SKIN_DUMP, "--bogus"}, "skin-dump: unknown option '--bogus'"},
        {{OSTREL_SKIN_DUMP}, "skin-dump: no input file"},
        {{OSTREL_SKIN_COMPILE, "in.skin.txt"},
         "skin-compile: needs INPUT.skin.txt and OUTPUT.skin"},
        {{OSTREL_LANGUAGE_COMPILE, "a", "b", "c"}, "language-compile: too many arguments"},
        {{OSTREL_PICTURE_CONVERT, "--edges", "sharp", "in.png", "out.bmp"},
         "picture-convert: unknown --edges 'sharp'"},
        {{OSTREL_DEVICE_TOOL}, "ostrel-device: no command"},
        {{OSTREL_DEVICE_TOOL, "--device"}, "ostrel-device: --device needs a folder"},
        {{OSTREL_DEVICE_TOOL, "--device=", "path"}, "ostrel-device: --device needs a folder"},
        {{OSTREL_DEVICE_TOOL, "--device", root, "path", "extra"},
         "ostrel-device: path takes no arguments"},
        {{OSTREL_DEVICE_TOOL, "--device", root, "system"},
         "ostrel-device: system needs a program name"},
        {{OSTREL_DEVICE_TOOL, "--device", root, "system", "nothing.exe"},
         "ostrel-device: no system program 'nothing.exe'"},
        {{OSTREL_DEVICE_TOOL, "--device", root, "sms", "read", "abc"},
         "ostrel-device: bad message ID 'abc'"},
        {{OSTREL_DEVICE_TOOL, "--device", root, "state", "set", "signal", "101"},
         "ostrel-device: bad value '101' for signal"},
        {{OSTREL_DEVICE_TOOL, "--device", root, "reg", "set", "HKEY_CURRENT_USER\\x", "v",
          "dword:1z"},
         "ostrel-device: bad dword 'dword:1z'"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_tool_apart(c.args);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_EQ(run.out, "") << c.error;
        // The first line of standard error must equal the case's message exactly, and the next
        // line must begin the usage.
        EXPECT_EQ(run.error_line(0), c.error);
        EXPECT_EQ(run.error_line(1).rfind("usage: ", 0), 0u) << c.error << ": " << run.err;
    }
}

TEST_F(ToolManners, AFailureNamesTheProgramAndTheReason) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // A path inside the device folder that no case creates, so opening it fails with ENOENT.
    const std::string missing = (temp_.root() / "missing").string();
    // The reasons are the C library's strerror texts; "Is a directory" comes from read_input_file
    // refusing a folder it was able to open.
    const Case cases[] = {
        {{OSTREL_SKIN_DUMP, missing},
         "skin-dump: cannot read " + missing + ": No such file or directory"},
        {{OSTREL_SKIN_DUMP, temp_.root().string()},
         "skin-dump: cannot read " + temp_.root().string() + ": Is a directory"},
        {{OSTREL_SKIN_COMPILE, missing, missing + ".skin"},
         "skin-compile: cannot read " + missing + ": No such file or directory"},
        {{OSTREL_LANGUAGE_COMPILE, missing, missing + ".lng"},
         "language-compile: cannot read " + missing + ": No such file or directory"},
        {{OSTREL_PICTURE_CONVERT, "--to-png", missing, missing + ".png"},
         "picture-convert: cannot read " + missing + ": No such file or directory"},
        {{OSTREL_DEVICE_TOOL, "--device", nowhere_, "journal"},
         "ostrel-device: no device at " + nowhere_ + " (ostrel-device init makes one)"},
        {{OSTREL_DEVICE_TOOL, "--device", temp_.root().string(), "sms", "read", "999"},
         "ostrel-device: no message 999"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_tool_apart(c.args);
        EXPECT_EQ(run.status, 1) << c.error;
        // A failure prints exactly one line; unlike a wrong argument, no usage follows it.
        EXPECT_EQ(run.err, c.error + "\n");
    }
}

// The device is --device DIR or --device=DIR wherever it stands, else
// OSTREL_DEVICE, else the XDG data folder when it is an absolute path, else
// the one in HOME; without any of them the tool says so.
TEST_F(ToolManners, TheDeviceIsFoundAsTheHelpSays) {
    // The expected results assume the tool sees only the variables in env, which is why the no
    // HOME cases pass none or only a relative XDG_DATA_HOME.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
        std::string out;
        std::string err;
    };
    // XDG_DATA_HOME=x is not absolute, so it is passed over and HOME=/h gives
    // /h/.local/share/ostrel/device. With no HOME as well, a command fails the same way as path
    // does.
    const Case cases[] = {
        {"--device=DIR", {"--device=/d", "path"}, {"HOME=/h"}, 0, "/d\n", ""},
        {"--device after the command", {"path", "--device", "/d"}, {"HOME=/h"}, 0, "/d\n", ""},
        {"OSTREL_DEVICE",
         {"path"},
         {"OSTREL_DEVICE=/o", "XDG_DATA_HOME=/x", "HOME=/h"},
         0,
         "/o\n",
         ""},
        {"XDG_DATA_HOME", {"path"}, {"XDG_DATA_HOME=/x", "HOME=/h"}, 0, "/x/ostrel/device\n", ""},
        {"relative XDG_DATA_HOME",
         {"path"},
         {"XDG_DATA_HOME=x", "HOME=/h"},
         0,
         "/h/.local/share/ostrel/device\n",
         ""},
        {"no HOME",
         {"path"},
         {},
         1,
         "",
         "ostrel-device: no device folder: neither OSTREL_DEVICE nor HOME is set (give --device "
         "DIR)\n"},
        {"no HOME for a command",
         {"sms", "list"},
         {"XDG_DATA_HOME=x"},
         1,
         "",
         "ostrel-device: no device folder: neither OSTREL_DEVICE nor HOME is set (give --device "
         "DIR)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The cases hold only the arguments, so the tool's path is put in front.
        args.insert(args.begin(), OSTREL_DEVICE_TOOL);
        const ToolRun run = run_tool_apart(args, c.env);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
    // The help has to describe the XDG search that the cases above rely on.
    const ToolRun help = run_tool_apart({OSTREL_DEVICE_TOOL, "--help"});
    EXPECT_NE(help.out.find("$XDG_DATA_HOME/ostrel/device"), std::string::npos) << help.out;
}
