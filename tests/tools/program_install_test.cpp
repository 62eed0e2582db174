/*
 * Runs the device tool's install and init commands against a temporary device and checks the
 * program folders they make under Program Files: which build content is copied, that each program
 * gets an entry file that parses as a ProgramEntry, the permissions, what a second install removes
 * or keeps, and which command lines are refused. FakeBuild and write_pellow_output lay out a build
 * folder's programs output, listing compares a whole folder tree at once, and start_entry runs
 * what an entry file names so that tests can check the journal line the started program writes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/foundation/io/FileSystem.h"
#include "framework/platform/launcher/Launcher.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"

using namespace foundation;

namespace fs = std::filesystem;

namespace {

// Relative to the device's file system root, temp.fs().
const fs::path kProgramFolder = fs::path("Program Files") / "Ostrel" / "Magniva";

// Same prefix as in the PIM tool tests; env is handed to the subprocess, with no entries by
// default.
SubprocessResult run_install_tool(const fs::path& device, std::vector<std::string> args,
                                  const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), {OSTREL_DEVICE_TOOL, "--device", device.string()});
    return run_subprocess(args, env);
}

// Makes any missing parent folders, then replaces the file's contents.
void write_host_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string read_host_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry below a folder, as paths relative to it.
std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(fs::relative(entry.path(), folder).string());
    }
    return names;
}

// A parse failure fails the test with the parser's message and returns a default entry, so later
// comparisons fail instead of the test stopping.
platform::ProgramEntry read_entry(const fs::path& file) {
    std::string error;
    const auto entry = platform::parse_program_entry(read_host_file(file), error);
    EXPECT_TRUE(entry.has_value()) << file << ": " << error;
    return entry.value_or(platform::ProgramEntry{});
}

// Runs what an entry file names, with the caller's arguments after its own.
SubprocessResult start_entry(const fs::path& file, const std::vector<std::string>& args,
                             const std::vector<std::string>& env) {
    // argv is the entry's exec, then the entry's own arguments, then the caller's.
    const platform::ProgramEntry entry = read_entry(file);
    std::vector<std::string> argv = {entry.exec};
    argv.insert(argv.end(), entry.args.begin(), entry.args.end());
    argv.insert(argv.end(), args.begin(), args.end());
    return run_subprocess(argv, env);
}

// A build folder holding what the build makes for Magniva.
class FakeBuild {
public:
    // Writes two language files, a skin and a picture, plus a file under CMakeFiles that the
    // install must not copy; everything sits under programs/Magniva in the build root.
    explicit FakeBuild(const fs::path& root) : root_(root) {
        write("english.lng",
              "\xFF\xFE"
              "C\0"
              "\n\0");
        write("german.lng",
              "\xFF\xFE"
              "D\0"
              "\n\0");
        write("skins/bin/default.skin", "skin one");
        write("skins/bin/menu_row.bmp", "picture");
        write("CMakeFiles/not_content.txt", "build files stay out");
    }

    const fs::path& root() const { return root_; }
    fs::path output() const { return root_ / "programs" / "Magniva"; }
    // Writes or overwrites a file under the output folder; tests use it to change the build
    // between installs.
    void write(const std::string& relative, const std::string& bytes) const {
        write_host_file(output() / relative, bytes);
    }

private:
    fs::path root_;
};

// The folder after one install of FakeBuild: the two entry files, the copied language and skin
// files, and an empty layouts/virtual_keys tree, with nothing from CMakeFiles.
const std::set<std::string> kFirstInstall = {
    "Magniva.exe",
    "kq_select.exe",
    "english.lng",
    "german.lng",
    "skins",
    "skins/bin",
    "skins/bin/default.skin",
    "skins/bin/menu_row.bmp",
    "layouts",
    "layouts/virtual_keys",
};

}  // namespace

TEST(ProgramInstall, InstallMakesTheProgramFolder) {
    TempDevice temp;
    const FakeBuild build(temp.root() / "build");
    const fs::path binary = temp.root() / "bin" / "magniva";
    write_host_file(binary, "#!/bin/false\n");
    const SubprocessResult run = run_install_tool(
        temp.root(), {"install", "--build", build.root().string(), "--magniva", binary.string()});
    ASSERT_EQ(run.status, 0) << run.out;
    const fs::path folder = temp.fs() / kProgramFolder;
    EXPECT_EQ(listing(folder), kFirstInstall);
    EXPECT_EQ(read_host_file(folder / "german.lng"), read_host_file(build.output() / "german.lng"));
    // The program's entry runs the binary given with --magniva, while the kq_select.exe entry runs
    // the device tool itself with system kq_select.exe as its arguments.
    EXPECT_EQ(read_entry(folder / "Magniva.exe").exec, binary.string());
    const platform::ProgramEntry selector = read_entry(folder / "kq_select.exe");
    EXPECT_EQ(selector.exec, OSTREL_DEVICE_TOOL);
    EXPECT_EQ(selector.args, (std::vector<std::string>{"system", "kq_select.exe"}));
    // Every folder under Program Files is expected at mode 0700 and every file at 0600.
    for (const auto& entry : fs::recursive_directory_iterator(temp.fs() / "Program Files")) {
        struct stat info;
        ASSERT_EQ(stat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, entry.is_directory() ? 0700u : 0600u) << entry.path();
    }
}

TEST(ProgramInstall, InstallAgainRefreshesContentAndKeepsTheData) {
    TempDevice temp;
    const FakeBuild build(temp.root() / "build");
    const std::vector<std::string> install = {"install", "--build", build.root().string()};
    ASSERT_EQ(run_install_tool(temp.root(), install).status, 0);
    const fs::path folder = temp.fs() / kProgramFolder;
    // The user's data, and content of the build that has since changed.
    write_host_file(folder / "settings.txt", "settings");
    write_host_file(folder / "layouts" / "layouts.ini", "layout_0=english");
    write_host_file(folder / "layouts" / "english.txt", "short en");
    // Two files leave the build, one changes and one is new, so the second install has each kind
    // of content change to handle.
    fs::remove(build.output() / "german.lng");
    fs::remove(build.output() / "skins" / "bin" / "default.skin");
    build.write("english.lng", "new texts");
    build.write("skins/bin/dark.skin", "skin two");

    const SubprocessResult again = run_install_tool(temp.root(), install);
    ASSERT_EQ(again.status, 0) << again.out;
    // The first listing minus what left the build, plus the new skin and the three user files,
    // which the second install must keep.
    std::set<std::string> expected = kFirstInstall;
    expected.erase("german.lng");
    expected.erase("skins/bin/default.skin");
    expected.insert(
        {"skins/bin/dark.skin", "settings.txt", "layouts/layouts.ini", "layouts/english.txt"});
    EXPECT_EQ(listing(folder), expected);
    EXPECT_EQ(read_host_file(folder / "english.lng"), "new texts");
    EXPECT_EQ(read_host_file(folder / "settings.txt"), "settings");
    EXPECT_EQ(read_host_file(folder / "layouts" / "layouts.ini"), "layout_0=english");
}

// Without --magniva the entry points at magniva in the build's output folder, and the install
// notes in its output that this file is not built yet instead of failing.
TEST(ProgramInstall, EntryIsWrittenWhileTheProgramIsNotBuilt) {
    TempDevice temp;
    const FakeBuild build(temp.root() / "build");
    const SubprocessResult run =
        run_install_tool(temp.root(), {"install", "--build", build.root().string()});
    ASSERT_EQ(run.status, 0) << run.out;
    const fs::path expected_binary = build.output() / "magniva";
    EXPECT_NE(run.out.find(expected_binary.string() + " is not built yet"), std::string::npos)
        << run.out;
    EXPECT_EQ(read_entry(temp.fs() / kProgramFolder / "Magniva.exe").exec,
              expected_binary.string());
}

// Status 1 marks a build or device that cannot be used and 2 a command line the tool refuses;
// temp.fs() is passed as a build that has no programs folder.
TEST(ProgramInstall, RefusesWhatCannotBeInstalled) {
    TempDevice temp;
    const FakeBuild build(temp.root() / "build");
    struct Case {
        const char* name;
        fs::path device;
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {"build without the program", temp.root(), {"install", "--build", temp.fs().string()}, 1},
        {"no device", temp.root() / "missing", {"install", "--build", build.root().string()}, 1},
        {"unknown option", temp.root(), {"install", "--shell", "x"}, 2},
        {"option without value", temp.root(), {"install", "--build"}, 2},
        {"init with a bad option", temp.root() / "fresh", {"init", "--bogus", "x"}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run_install_tool(c.device, c.args).status, c.status) << c.name;
    }
    // Checked after all cases: the refused init left no device folder, and no case made the
    // program folder.
    EXPECT_FALSE(fs::exists(temp.root() / "fresh")) << "a refused init makes nothing";
    EXPECT_FALSE(fs::exists(temp.fs() / kProgramFolder));
}

TEST(ProgramInstall, SelectorStubRecordsItsStart) {
    TempDevice temp;
    const FakeBuild build(temp.root() / "build");
    ASSERT_EQ(run_install_tool(temp.root(), {"install", "--build", build.root().string()}).status,
              0);
    // The settings program copies the entry into the start-up folder; the
    // phone then starts it from there.
    const SubprocessResult run = start_entry(
        temp.fs() / kProgramFolder / "kq_select.exe", {},
        {"OSTREL_DEVICE=" + temp.root().string(), "OSTREL_APP=\\Windows\\StartUp\\kq_select.exe"});
    // The journal line must name the selector and the OSTREL_APP path it was started from.
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string journal = read_host_file(temp.root() / "journal.log");
    EXPECT_NE(journal.find(" keyboard-selector \\Windows\\StartUp\\kq_select.exe\n"),
              std::string::npos)
        << journal;
}

TEST(ProgramInstall, InitInstallsWhatTheBuildMade) {
    TempDevice temp;
    const fs::path device = temp.root() / "new device";
    // init is given no --build option here and must still install both programs' files, with the
    // capitalised language file names checked below, and leave the Lumadex folder absent.
    const SubprocessResult init = run_install_tool(device, {"init"});
    ASSERT_EQ(init.status, 0) << init.out;
    const fs::path folder = device / "fs" / kProgramFolder;
    for (const char* file :
         {"Magniva.exe", "kq_select.exe", "English.lng", "German.lng", "skins/bin/default.skin",
          "skins/bin/dark.skin", "skins/bin/magniva_logo.bmp"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    }
    EXPECT_TRUE(fs::is_directory(folder / "layouts"));
    const fs::path pellow = device / "fs" / "Program Files" / "Ostrel" / "Pellow";
    for (const char* file : {"Pellow.exe", "English.lng", "Russian.lng", "skins/bin/default.skin",
                             "smiles/names.txt", "smiles/bin/wink.bmp", "smiles/bin/wink_mask.bmp",
                             "help/index_en.html", "help/index_ru.html"}) {
        EXPECT_TRUE(fs::is_regular_file(pellow / file)) << file;
    }
    EXPECT_FALSE(fs::exists(device / "fs" / "Program Files" / "Ostrel" / "Lumadex"));
}

namespace {

// Relative to temp.fs(), like kProgramFolder.
const fs::path kPellowFolder = fs::path("Program Files") / "Ostrel" / "Pellow";

// What the build makes for Pellow: beside the languages and skins, its
// smileys and help pages.
void write_pellow_output(const fs::path& build) {
    // Only this program's output is written, and the install below still succeeds with no Magniva
    // output in the build.
    const fs::path output = build / "programs" / "Pellow";
    write_host_file(output / "English.lng", "E");
    write_host_file(output / "skins/bin/default.skin", "skin");
    write_host_file(output / "smiles/names.txt", "smile=:)");
    write_host_file(output / "smiles/bin/smile.bmp", "picture");
    write_host_file(output / "smiles/bin/smile_mask.bmp", "mask");
    write_host_file(output / "help/index_en.html", "help");
    write_host_file(output / "help/index_ru.html", "справка");
}

}  // namespace

TEST(ProgramInstall, PellowIsInstalledWithItsSmileysAndHelp) {
    TempDevice temp;
    const fs::path build = temp.root() / "build";
    write_pellow_output(build);
    const fs::path binary = temp.root() / "bin" / "pellow";
    // --pellow names the binary the entry must run, as the check after the install shows.
    const std::vector<std::string> install = {"install", "--build", build.string(), "--pellow",
                                              binary.string()};
    const SubprocessResult run = run_install_tool(temp.root(), install);
    ASSERT_EQ(run.status, 0) << run.out;
    const fs::path folder = temp.fs() / kPellowFolder;
    std::set<std::string> expected = {"Pellow.exe",
                                      "English.lng",
                                      "skins",
                                      "skins/bin",
                                      "skins/bin/default.skin",
                                      "smiles",
                                      "smiles/names.txt",
                                      "smiles/bin",
                                      "smiles/bin/smile.bmp",
                                      "smiles/bin/smile_mask.bmp",
                                      "help",
                                      "help/index_en.html",
                                      "help/index_ru.html"};
    EXPECT_EQ(listing(folder), expected);
    EXPECT_EQ(read_entry(folder / "Pellow.exe").exec, binary.string());

    // The smileys and help pages are the build's: what it no longer makes goes.
    fs::remove(build / "programs/Pellow/help/index_ru.html");
    fs::remove_all(build / "programs/Pellow/smiles/bin");
    // The second install keeps smiles and smiles/names.txt but removes smiles/bin with both
    // pictures, and index_ru.html.
    ASSERT_EQ(run_install_tool(temp.root(), install).status, 0);
    for (const char* gone : {"help/index_ru.html", "smiles/bin", "smiles/bin/smile.bmp",
                             "smiles/bin/smile_mask.bmp"}) {
        expected.erase(gone);
    }
    EXPECT_EQ(listing(folder), expected);
}

TEST(ProgramInstall, LumadexIsInstalledOnlyWhenAskedFor) {
    TempDevice temp;
    const FakeBuild build(temp.root() / "build");
    const fs::path folder = temp.fs() / "Program Files" / "Ostrel" / "Lumadex";
    WString path;
    // A plain install leaves no Lumadex folder and find_installed_file finds nothing; adding
    // --lumadex installs it while still installing the build's programs.
    ASSERT_EQ(run_install_tool(temp.root(), {"install", "--build", build.root().string()}).status,
              0);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(find_installed_file(u"Ostrel Lumadex", u"Lumadex.exe", path));

    const SubprocessResult run =
        run_install_tool(temp.root(), {"install", "--lumadex", "--build", build.root().string()});
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_TRUE(find_installed_file(u"Ostrel Lumadex", u"Lumadex.exe", path));
    // The path found is the device-side one, from the device root with backslashes.
    EXPECT_EQ(path, u"\\Program Files\\Ostrel\\Lumadex\\Lumadex.exe");
    EXPECT_TRUE(fs::is_regular_file(temp.fs() / kProgramFolder / "Magniva.exe"))
        << "the build's programs are installed as well";

    // Started as Pellow starts it, with the number to open.
    const SubprocessResult started = start_entry(folder / "Lumadex.exe", {"open:+15550101"},
                                                 {"OSTREL_DEVICE=" + temp.root().string()});
    ASSERT_EQ(started.status, 0) << started.out;
    const std::string journal = read_host_file(temp.root() / "journal.log");
    // The journal line carries the argument that start_entry passed after the entry's own
    // arguments.
    EXPECT_NE(journal.find(" lumadex open:+15550101\n"), std::string::npos) << journal;
}
