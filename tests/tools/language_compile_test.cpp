/*
 * Runs the language compiler on small UTF-8 sources in a temporary folder for each test, then
 * checks the UTF-16 file it writes or the error it reports. SetUp makes the folder and TearDown
 * removes it. In between, compile writes the source, spawns the compiler with its error stream
 * sent to a file, and keeps that text in errors_. The tests cover correct conversion, rejection of
 * malformed UTF-8 with the line named, and that a failed run creates or changes no output.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LanguageCompile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and successive tests from sharing
        // a folder.
        dir_ = fs::temp_directory_path() /
               ("language-compile-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Compiles the source bytes; returns the exit status, with the program's
    // error output in errors_.
    int compile(const std::string& source) {
        std::ofstream(dir_ / "in.lng.txt", std::ios::binary) << source;
        const std::string errors = (dir_ / "errors.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // File descriptor 2 is opened in the child onto errors.txt and truncated each time, so
        // errors_ holds only this run's messages.
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> args{OSTREL_LANGUAGE_COMPILE, (dir_ / "in.lng.txt").string(),
                                      output().string()};
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            return -1;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        errors_ = read_bytes(errors);
        // A spawn failure and a child killed by a signal both give -1, which no test expects, so
        // either shows up as a failure.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path output() const { return dir_ / "out.lng"; }

    fs::path dir_;
    std::string errors_;
};

TEST_F(LanguageCompile, WritesUtf16LittleEndianAfterTheMark) {
    struct Case {
        const char* name;
        std::string source;
        std::u16string want;
    };
    // A four-byte sequence such as F0 9F 98 80 (U+1F600) must become the pair D83D DE00, and
    // U+10FFFF must become DBFF DFFF.
    const Case cases[] = {
        {"ASCII and line ends kept", "a=1\nb 2\r\n", u"a=1\nb 2\r\n"},
        {"two-byte sequences", "k=\xC3\xA9\xC3\x9F", u"k=\u00E9\u00DF"},
        {"three-byte sequences", "k=\xE2\x82\xAC\xE4\xBD\xA0", u"k=\u20AC\u4F60"},
        {"beyond the BMP as a surrogate pair", "k=\xF0\x9F\x98\x80", u"k=\xD83D\xDE00"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"UTF-8 mark dropped", "\xEF\xBB\xBFk=v", u"k=v"},
        {"empty source", "", u""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(compile(c.source), 0) << c.name << ": " << errors_;
        EXPECT_EQ(read_bytes(output()), utf16_file(c.want)) << c.name;
    }
}

TEST_F(LanguageCompile, RejectsInvalidUtf8NamingTheLine) {
    struct Case {
        const char* name;
        std::string source;
        const char* line;
    };
    const Case cases[] = {
        {"lone continuation byte", "a=1\nb=\x80\n", "line 2:"},
        {"sequence cut by the end", "a=1\n\nc=\xE2\x82", "line 3:"},
        {"sequence cut by a new line", "a=\xC3\nb=1", "line 1:"},
        {"over-long slash", "a=\xC0\xAF", "line 1:"},
        {"over-long three bytes", "a=\xE0\x80\xAF", "line 1:"},
        {"encoded surrogate", "x\ny\na=\xED\xA0\x80", "line 3:"},
        {"above U+10FFFF", "a=\xF4\x90\x80\x80", "line 1:"},
        {"byte that never leads", "a=\xF8\x88\x80\x80\x80", "line 1:"},
        {"Latin-1 text", "a=caf\xE9\n", "line 1:"},
    };
    for (const Case& c : cases) {
        // Removing the output first makes the existence check below show that this case wrote
        // nothing.
        fs::remove(output());
        EXPECT_EQ(compile(c.source), 1) << c.name;
        EXPECT_NE(errors_.find(c.line), std::string::npos) << c.name << ": " << errors_;
        EXPECT_NE(errors_.find("invalid UTF-8"), std::string::npos) << c.name;
        EXPECT_FALSE(fs::exists(output())) << c.name;
    }
}

TEST_F(LanguageCompile, BadSourceLeavesAnEarlierOutputAlone) {
    ASSERT_EQ(compile("a=1\n"), 0);
    // The second compile fails, and the file from the first must keep its bytes rather than be
    // truncated or replaced.
    EXPECT_EQ(compile("a=\xFF\n"), 1);
    EXPECT_EQ(read_bytes(output()), utf16_file(u"a=1\n"));
}

// The build compiles tests/tools/data/languages/*.lng.txt through the same
// CMake function the programs use.
TEST(LanguageFiles, BuildCompilesEverySourceOfTheFolder) {
    // The file name and its expected text are tied to the source in the languages folder. The
    // check is whether that source's non-ASCII letters, euro sign and emoji arrive as UTF-16.
    const fs::path compiled = fs::path(OSTREL_TEST_LANGUAGES) / "Sample.lng";
    ASSERT_TRUE(fs::exists(compiled));
    EXPECT_EQ(read_bytes(compiled), utf16_file(u"Title=Posta \u00E9 \u20AC\nSmile \xD83D\xDE00\n"));
}

}  // namespace
