/*
 * Runs the built skin-compile and skin-dump programs as real processes, each with its output
 * captured to files in a per-test temporary folder. The tests check that a compiled skin dumps
 * back to its source and that a compile error names the file and line and leaves no output file.
 * They also check that the dumper refuses a file that is not a skin, and that the sample skin
 * built with the project dumps back to its source text.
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

namespace fs = std::filesystem;

namespace {

// Reads the file byte for byte; a missing file gives an empty string.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SkinTools : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name make the folder unique, so tests running at the same
        // time never share files.
        dir_ = fs::temp_directory_path() /
               ("skin-tools-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program with its standard output and error in files of the
    // test folder; returns the exit status.
    int run(std::vector<std::string> args) {
        const std::string out = (dir_ / "stdout.txt").string();
        const std::string err = (dir_ / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // O_TRUNC empties both files on every run, so they hold only the output of the latest
        // program.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        // A program that could not be spawned or that ended by a signal gives -1, so it never
        // passes as exit status 0 or 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(SkinTools, CompiledSkinDumpsBackToItsSource) {
    const std::string source =
        "section main {\n    border_min = -3 5\n    id = \"x\"\n    node {\n"
        "        type = vlist\n    }\n}\n";
    std::ofstream(dir_ / "in.skin.txt", std::ios::binary) << source;
    ASSERT_EQ(
        run({OSTREL_SKIN_COMPILE, (dir_ / "in.skin.txt").string(), (dir_ / "out.skin").string()}),
        0)
        << read_text(dir_ / "stderr.txt");
    ASSERT_EQ(run({OSTREL_SKIN_DUMP, (dir_ / "out.skin").string()}), 0);
    EXPECT_EQ(read_text(dir_ / "stdout.txt"), source);
}

TEST_F(SkinTools, ErrorNamesFileAndLineAndWritesNothing) {
    const std::string input = (dir_ / "bad.skin.txt").string();
    std::ofstream(input, std::ios::binary) << "section main {\n\n    anchor_x = SIDEWAYS\n}\n";
    EXPECT_EQ(run({OSTREL_SKIN_COMPILE, input, (dir_ / "out.skin").string()}), 1);
    EXPECT_EQ(
        read_text(dir_ / "stderr.txt").rfind("skin-compile: " + input + ":3: unknown anchor", 0),
        0u)
        << read_text(dir_ / "stderr.txt");
    EXPECT_FALSE(fs::exists(dir_ / "out.skin"));
}

TEST_F(SkinTools, DumperRefusesWhatIsNotASkin) {
    // One hundred 'x' bytes, which the dumper must refuse with exit status 1.
    std::ofstream(dir_ / "junk.skin", std::ios::binary) << std::string(100, 'x');
    EXPECT_EQ(run({OSTREL_SKIN_DUMP, (dir_ / "junk.skin").string()}), 1);
}

TEST_F(SkinTools, BuildCompiledTheSkinSources) {
    const fs::path skin = fs::path(OSTREL_TEST_SKINS) / "sample.skin";
    ASSERT_TRUE(fs::exists(skin));
    // For the dump to equal the source file byte for byte, the sample source must already be in
    // canonical form.
    ASSERT_EQ(run({OSTREL_SKIN_DUMP, skin.string()}), 0);
    EXPECT_EQ(read_text(dir_ / "stdout.txt"),
              read_text(fs::path(OSTREL_TEST_SKIN_SOURCES) / "sample.skin.txt"));
}

}  // namespace
