/*
 * Tests the launcher's command-line splitting and joining, its parsing of program entry files, and
 * launch() itself. launch() resolves a device path to a program entry, a shortcut or a document,
 * then either starts a host process or journals an open, and it counts each start until that
 * start's end is reported. Every test runs on its own TempDevice. Effects are seen through host
 * files the started programs create and through the journal's lines. The environment test sets
 * process-wide variables around one launch and restores them straight after it.
 */
#include "framework/platform/launcher/Launcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/StartedPrograms.h"
#include "framework/platform/text/Unicode.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;
using namespace platform;

TEST(CommandLine, SplitsByThePhoneRules) {
    struct Case {
        const char* name;
        WString line;
        std::vector<WString> want;
    };
    // Backslashes stay literal unless a quote follows: in a\\"b c" the two backslashes become one
    // and the quote opens a quoted part, giving a\b c. Inside quotes, "" gives one quote, and an
    // unclosed quote runs to the end.
    const Case cases[] = {
        {"empty", u"", {}},
        {"blanks only", u"  \t ", {}},
        {"words", u"run  lock\tx", {u"run", u"lock", u"x"}},
        {"quoted blank", u"-to \"+49 170\" -body \"\"", {u"-to", u"+49 170", u"-body", u""}},
        {"quote inside word", u"a\"b c\"d", {u"ab cd"}},
        {"escaped quote", u"\"say \\\"hi\\\"\"", {u"say \"hi\""}},
        {"backslashes kept", u"\\Windows\\a.exe", {u"\\Windows\\a.exe"}},
        {"even backslashes then quote", u"a\\\\\"b c\"", {u"a\\b c"}},
        {"doubled quote inside quotes", u"\"a\"\"b\"", {u"a\"b"}},
        {"unterminated quote", u"\"a b", {u"a b"}},
        {"open: number", u"open:+4917012345", {u"open:+4917012345"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split_command_line(c.line), c.want) << c.name;
    }
}

TEST(CommandLine, JoinRoundTrips) {
    // Words a naive join would lose: an empty word, a blank, a quote, a backslash at a word's end,
    // and backslashes before a quote.
    const std::vector<WString> args = {
        u"plain", u"", u"two words", u"q\"uote", u"tail\\", u"\\\\share\\x y\\", u"a\\\"b"};
    EXPECT_EQ(split_command_line(join_command_line(args)), args);
}

TEST(CommandLine, FromMainSkipsTheProgramNameAndReadsUtf8) {
    char program[] = "/opt/x/magniva";
    char word[] = "two words";
    // UTF-8 bytes for ü and ß, which must come back as single UTF-16 units.
    char accented[] = "Gr\xC3\xBC\xC3\x9F";
    char* argv[] = {program, word, accented, nullptr};
    EXPECT_EQ(split_command_line(command_line_from_main(3, argv)),
              (std::vector<WString>{u"two words", u"Gr\u00FC\u00DF"}));
    // With argc 1 only the program name is present, and it is skipped.
    EXPECT_EQ(command_line_from_main(1, argv), u"");
}

TEST(ProgramEntry, ParsesAndRejects) {
    std::string error;
    // Comment lines are ignored, blanks around '=' are optional, and repeated arg keys collect in
    // order.
    const auto entry = parse_program_entry("# c\nexec = /bin/x\narg = one\narg=two words\n", error);
    ASSERT_TRUE(entry) << error;
    EXPECT_EQ(entry->exec, "/bin/x");
    EXPECT_EQ(entry->args, (std::vector<std::string>{"one", "two words"}));
    EXPECT_EQ(parse_program_entry(format_program_entry(*entry), error)->args, entry->args);
    // A CR beside a key is no part of it, as in every key = value file.
    EXPECT_EQ(parse_program_entry("exec\r = /bin/x\r\n\r# c\r\n", error)->exec, "/bin/x");
    // Rejected in turn: a relative exec, an unknown key, and text with no exec at all.
    EXPECT_FALSE(parse_program_entry("exec = relative/x\n", error));
    EXPECT_FALSE(parse_program_entry("run = /bin/x\n", error));
    EXPECT_FALSE(parse_program_entry("", error));
}

namespace {

bool wait_for(const fs::path& path) {
    // Started programs run on their own, so this polls up to 500 × 10 ms, about five seconds; the
    // final check covers the last sleep.
    for (int i = 0; i < 500 && !fs::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(path);
}

}  // namespace

TEST(Launch, StartsTheEntryWithArgumentsAndJournals) {
    TempDevice device;
    // The leading "--" makes touch treat the passed path as a file name even if it began with '-'.
    device.write_file("Windows/touch.exe", format_program_entry({"/usr/bin/touch", {"--"}}));
    // The ';' and "$(x)" would split or run something if the argument went through a shell.
    const fs::path made = device.root() / "made by; touch $(x)";
    // Shell characters in a parameter reach the program as one plain argument.
    ASSERT_TRUE(launch(u"\\windows\\TOUCH.EXE", u"\"" + utf8_to_utf16(made.string()) + u"\""));
    EXPECT_TRUE(wait_for(made));
    const std::string journal = device.read_file("../journal.log");
    EXPECT_NE(journal.find(" start \\Windows\\touch.exe \""), std::string::npos) << journal;
}

// A started program gets the desktop's variables, the display choice, the
// device and its own entry; none of the starter's own controls reach it, so
// it never plays the input script its starter plays.
TEST(Launch, AStartedProgramGetsTheDesktopButNotTheStartersControls) {
    TempDevice device;
    // The program copies the environment it was given.
    device.write_file("Windows/environ.exe",
                      format_program_entry({"/usr/bin/cp", {"/proc/self/environ"}}));
    struct Variable {
        const char* name;
        std::string value;
        // What the started program sees; nothing: the variable is not there.
        std::optional<std::string> started;
    };
    const std::string root = device.root().string();
    // Passed through unchanged: the desktop, locale and display variables. Dropped: OSTREL_SCRIPT
    // and OSTREL_RECORD. Replaced: OSTREL_APP becomes the started entry's path, and OSTREL_DEVICE
    // becomes the launching device's root whatever the variable said.
    const Variable variables[] = {
        {"HOME", "/home/someone", "/home/someone"},
        {"PATH", "/usr/local/bin:/usr/bin:/bin", "/usr/local/bin:/usr/bin:/bin"},
        {"XDG_RUNTIME_DIR", "/run/user/4321", "/run/user/4321"},
        {"DISPLAY", ":7", ":7"},
        {"WAYLAND_DISPLAY", "wayland-2", "wayland-2"},
        {"LANG", "de_DE.UTF-8", "de_DE.UTF-8"},
        {"LC_TIME", "en_GB.UTF-8", "en_GB.UTF-8"},
        {"UBSAN_OPTIONS", "print_stacktrace=1", "print_stacktrace=1"},
        {"OSTREL_DISPLAY", "headless", "headless"},
        {"OSTREL_SCRIPT", root + "/script.txt", std::nullopt},
        {"OSTREL_RECORD", "1", std::nullopt},
        {"OSTREL_APP", "\\Windows\\starter.exe", "\\Windows\\environ.exe"},
        {"OSTREL_DEVICE", root + "/elsewhere", root},
    };
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const Variable& variable : variables) {
        const char* old = getenv(variable.name);
        saved.emplace_back(variable.name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(variable.name, variable.value.c_str(), 1);
    }
    const fs::path copy = device.root() / "environ";
    const bool launched = launch(u"\\Windows\\environ.exe", utf8_to_utf16(copy.string()));
    // Restored before the ASSERT, so a failed launch cannot return early and leave the test
    // process's environment changed.
    for (const auto& [name, value] : saved) {
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    ASSERT_TRUE(launched);

    // The whole copy: the device and the entry come last.
    std::string text;
    // The copy may still be partial, so polling waits for OSTREL_APP= itself rather than for the
    // file to exist.
    for (int i = 0; i < 500 && text.find("OSTREL_APP=") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = fs::exists(copy) ? device.read_file("../environ") : std::string();
    }
    std::map<std::string, std::string> started;
    // /proc/self/environ holds NUL-separated NAME=value records. std::min handles a last record
    // with no NUL after it, where find returns npos. Splitting at the first '=' keeps a value like
    // "print_stacktrace=1" whole.
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\0', at), text.size());
        const std::string variable = text.substr(at, end - at);
        started[variable.substr(0, variable.find('='))] = variable.substr(variable.find('=') + 1);
        at = end + 1;
    }
    for (const Variable& variable : variables) {
        const auto found = started.find(variable.name);
        EXPECT_EQ(found == started.end() ? std::nullopt : std::optional(found->second),
                  variable.started)
            << variable.name;
    }
}

TEST(Launch, FollowsShortcutsAndOpensDocuments) {
    TempDevice device;
    device.write_file("Windows/touch.exe", format_program_entry({"/usr/bin/touch", {"--"}}));
    const fs::path made = device.root() / "from-link";
    // A shortcut is a length, '#', then a command line; here the quoted program is followed by its
    // argument.
    device.write_file("Windows/Start Menu/Touch.lnk",
                      "22#\"\\Windows\\touch.exe\" " + made.string());
    ASSERT_TRUE(launch(u"\\Windows\\Start Menu\\Touch.lnk", u""));
    EXPECT_TRUE(wait_for(made));

    device.write_file("My Documents/a.txt", "x");
    EXPECT_TRUE(launch(u"\\My Documents\\a.txt", u""));
    // A document is not started as a program; it appears in the journal as an open line.
    EXPECT_NE(device.read_file("../journal.log").find(" open \\My Documents\\a.txt\n"),
              std::string::npos);
}

TEST(Launch, FollowsUtf16Shortcuts) {
    TempDevice device;
    device.write_file("My Documents/a b.txt", "x");
    const std::u16string text = u"23#\"\\My Documents\\a b.txt\" -x";
    // FF FE marks UTF-16 little-endian, so each unit is written low byte first.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    device.write_file("Windows/Start Menu/Notes.lnk", bytes);
    ASSERT_TRUE(launch(u"\\Windows\\Start Menu\\Notes.lnk", u"-y"));
    // The shortcut's -x comes first, then the caller's -y.
    EXPECT_NE(device.read_file("../journal.log").find(" open \\My Documents\\a b.txt -x -y\n"),
              std::string::npos);
}

// The launcher reads a shortcut as the home screen does (ShortcutFile.h);
// the rows marked "was:" are those it used to read its own way.
TEST(Launch, FollowsShortcutsAsTheHomeScreenReadsThem) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* opened;  // the journal's line after " open "; null: nothing starts
    };
    const Case cases[] = {
        // was: the program ran to the tab.
        {"tab before the arguments", "16#\\Temp\\a.txt\t-x\r\n", "\\Temp\\a.txt -x -y"},
        // was: a bare name was looked for at the root.
        {"bare name in \\Windows", "9#notes.txt -x", "\\Windows\\notes.txt -x -y"},
        // was: 8-bit text was read as UTF-8.
        {"8-bit text", "14#\\Temp\\caf\xE9.txt", "\\Temp\\caf\xC3\xA9.txt -y"},
        // was: the blanks after the arguments were kept.
        {"blanks after the arguments", "16#\\Temp\\a.txt -x  ", "\\Temp\\a.txt -x -y"},
        {"unclosed quote", "21#\"\\My Documents\\b.txt -x", nullptr},
        {"shell alias", "11#:MSContacts", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh device per case keeps the journals of the cases apart.
        TempDevice device;
        device.write_file("Temp/a.txt", "x");
        // The file name is stored in UTF-8, which the 8-bit case's \xE9 must map to once it is
        // read in the code page.
        device.write_file("Temp/caf\xC3\xA9.txt", "x");
        device.write_file("My Documents/b.txt", "x");
        device.write_file("Windows/notes.txt", "x");
        device.write_file("Windows/Start Menu/Test.lnk", c.bytes);
        EXPECT_EQ(launch(u"\\Windows\\Start Menu\\Test.lnk", u"-y"), c.opened != nullptr);
        if (c.opened) {
            const std::string journal = device.read_file("../journal.log");
            EXPECT_NE(journal.find(std::string(" open ") + c.opened + "\n"), std::string::npos)
                << journal;
        }
    }
}

TEST(Launch, RefusesWhatCannotStart) {
    TempDevice device;
    device.write_file("Windows/bad.exe", "not an entry\n");
    // A shortcut that points at itself must fail rather than loop.
    device.write_file("Windows/loop.lnk", "20#\\Windows\\loop.lnk");
    EXPECT_FALSE(launch(u"\\Windows\\missing.exe", u""));
    EXPECT_FALSE(launch(u"\\Windows\\bad.exe", u""));
    EXPECT_FALSE(launch(u"\\Windows\\loop.lnk", u""));
    // A folder is neither an entry, a shortcut nor a document.
    EXPECT_FALSE(launch(u"\\Windows", u""));
}

TEST(Launch, EntriesAndTheJournalMustBeRegularFiles) {
    TempDevice device;
    const fs::path entry = device.host("Windows/fifo.exe");
    make_fifo(entry);
    bool started = true;
    EXPECT_TRUE(
        returns_without_peer(entry, [&] { started = launch(u"\\Windows\\fifo.exe", u""); }));
    EXPECT_FALSE(started);

    const fs::path journal = device.root() / "journal.log";
    make_fifo(journal);
    device.write_file("My Documents/a.txt", "x");
    // With a FIFO as the journal, only the return of the call is checked, not its result.
    EXPECT_TRUE(returns_without_peer(journal, [&] { launch(u"\\My Documents\\a.txt", u""); }));
}

// Every start is counted and its end told: a started program's when its
// process ends (before it is reaped), a document opened and a start that
// failed at once. Only starts after a mark count for it.
TEST(Launch, EachStartsEndIsTold) {
    TempDevice device;
    const fs::path go = device.root() / "go";
    // Runs until the test lets it end.
    device.write_file("Windows/wait.exe", format_program_entry({"/usr/bin/sh",
                                                                {"-c",
                                                                 "while [ ! -e \"$0\" ]; do "
                                                                 "sleep 0.01; done",
                                                                 go.string()}}));
    device.write_file("My Documents/a.txt", "x");
    // Atomic because the end of wait.exe is reported while this thread polls the count.
    std::atomic<int> ended{0};
    on_start_ended([&ended] { ++ended; });
    const uint64_t mark = starts_made();
    EXPECT_FALSE(start_runs_since(mark));
    ASSERT_TRUE(launch(u"\\Windows\\wait.exe", u""));
    EXPECT_EQ(starts_made(), mark + 1);
    EXPECT_TRUE(start_runs_since(mark));
    EXPECT_EQ(ended, 0);
    const uint64_t later = starts_made();
    EXPECT_TRUE(launch(u"\\My Documents\\a.txt", u""));
    EXPECT_FALSE(launch(u"\\Windows\\missing.exe", u""));
    // The two are the opened document and the failed start; wait.exe still runs.
    EXPECT_EQ(ended, 2) << "told at once";
    // Neither start after later is still running, while wait.exe from before is.
    EXPECT_FALSE(start_runs_since(later));
    EXPECT_TRUE(start_runs_since(mark));
    std::ofstream(go) << "";
    // A 20-second limit keeps a lost end report from hanging the test.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ended < 3 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ended, 3);
    EXPECT_FALSE(start_runs_since(mark));
    // Clears the callback so that no later report touches ended once this test has returned.
    on_start_ended({});
}
