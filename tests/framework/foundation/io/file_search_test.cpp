/*
 * Checks find_files, matches_file_pattern and find_drives against a TempDevice, whose backslash
 * device paths map onto host folders. Recorder implements FileSearchListener: it logs each file
 * and folder report as text, calls hook so a case can change the tree mid-search, and returns
 * false at stop_at. FileSearchResult gathers files and folders in separate lists. The cases fix
 * report order, stopping, macro folders, pattern folders, symlinks, paths longer than the host
 * limit, and trees changed during a search. The find_drives cases write a device.conf and reload
 * the device config before searching.
 */
#include "framework/foundation/io/FileSearch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "framework/foundation/io/Paths.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"
#include "tests/support/TempDevice.h"

namespace foundation {

namespace fs = std::filesystem;

namespace {

// Records every report in order, and can stop at a chosen one.
class Recorder : public FileSearchListener {
public:
    // The event is recorded before hook runs. Returning false only for stop_at is expected to end
    // the listing of the current folder alone.
    bool on_file(const WString& path) override {
        events.push_back(u"file " + path);
        if (hook) {
            hook(events.back());
        }
        return path != stop_at;
    }
    bool on_folder(const WString& path) override {
        events.push_back(u"folder " + path);
        if (hook) {
            hook(events.back());
        }
        return path != stop_at;
    }
    std::vector<WString> events;
    WString stop_at;
    // Told of each report as it is recorded.
    std::function<void(const WString&)> hook;
};

// A chain of `depth` folders below `top`, each with one file, made through
// folder handles: its host paths are longer than any one path the system
// takes whole.
void make_deep_chain(const fs::path& top, int depth) {
    // Each level is made and opened relative to the previous folder's descriptor, so no call ever
    // takes the whole long path.
    fs::create_directories(top);
    int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < depth; ++i) {
        const std::string name = "folder-" + std::to_string(1000 + i);
        ASSERT_EQ(mkdirat(fd, name.c_str(), 0700), 0) << i;
        const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The parent descriptor is closed as soon as the child is open, so only one descriptor is
        // held per level.
        close(fd);
        ASSERT_GE(next, 0) << i;
        fd = next;
        // Every level gets one file named to match the *.lnk pattern the search uses.
        const int file = openat(fd, "f.lnk", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0) << i;
        close(file);
    }
    close(fd);
}

// Mixed-case names, a non-matching .skin file and a dot folder test name order, filtering and
// hidden folders together.
void make_tree(const TempDevice& device) {
    device.write_file("Tree/b.txt", "");
    device.write_file("Tree/A.txt", "");
    device.write_file("Tree/c.skin", "");
    device.write_file("Tree/sub2/z.txt", "");
    device.write_file("Tree/Sub1/y.txt", "");
    device.write_file("Tree/Sub1/deep/x.txt", "");
    device.write_file("Tree/.hidden/w.txt", "");
}

}  // namespace

TEST(FindFiles, FilesBeforeFoldersDepthFirstInNameOrder) {
    TempDevice device;
    make_tree(device);
    Recorder recorder;
    // Within a folder, files come first in case-blind name order (A.txt before b.txt). Each folder
    // is then reported and fully searched before the next (.hidden, Sub1, sub2). c.skin never
    // appears.
    EXPECT_EQ(find_files(recorder, u"\\Tree", u"*.txt", u"*", true), 1);
    const std::vector<WString> want = {
        u"file \\Tree\\A.txt",        u"file \\Tree\\b.txt",
        u"folder \\Tree\\.hidden",    u"file \\Tree\\.hidden\\w.txt",
        u"folder \\Tree\\Sub1",       u"file \\Tree\\Sub1\\y.txt",
        u"folder \\Tree\\Sub1\\deep", u"file \\Tree\\Sub1\\deep\\x.txt",
        u"folder \\Tree\\sub2",       u"file \\Tree\\sub2\\z.txt",
    };
    EXPECT_EQ(recorder.events, want);
}

TEST(FindFiles, StopEndsOnlyTheCurrentFolder) {
    TempDevice device;
    make_tree(device);
    Recorder recorder;
    // Stopping at y.txt ends the listing of Sub1, so Sub1\deep is never reported, yet sub2 is
    // still searched.
    recorder.stop_at = u"\\Tree\\Sub1\\y.txt";
    find_files(recorder, u"\\Tree", u"*.txt", u"*", true);
    const std::vector<WString> want = {
        u"file \\Tree\\A.txt",          u"file \\Tree\\b.txt",       u"folder \\Tree\\.hidden",
        u"file \\Tree\\.hidden\\w.txt", u"folder \\Tree\\Sub1",      u"file \\Tree\\Sub1\\y.txt",
        u"folder \\Tree\\sub2",         u"file \\Tree\\sub2\\z.txt",
    };
    EXPECT_EQ(recorder.events, want);
}

TEST(FindFiles, MacroFoldersStayInReportedPaths) {
    TempDevice device;
    set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
    device.write_file("Program Files/Ostrel/Panemo/skins/bin/default.skin", "");
    device.write_file("Program Files/Ostrel/Panemo/skins/bin/notes.txt", "");
    FileSearchResult result;
    // The search runs in the executable's folder, but the reported path keeps the %app_path% form
    // and slashes as given, with "\\" before the name. An empty folder pattern in a flat search
    // reports no folders.
    find_files(result, u"%app_path%/skins/bin", u"*.skin", u"", false);
    EXPECT_EQ(result.files, std::vector<WString>{u"%app_path%/skins/bin\\default.skin"});
    EXPECT_TRUE(result.folders.empty());
}

// The folders the patterns name are searched: relative to the folder, or
// as they stand when the folder is empty. Entries are reported as names in
// the folder given.
TEST(FindFiles, PatternsSearchTheFoldersTheyName) {
    struct Case {
        const char16_t* folder;
        const char16_t* file_pattern;
        const char16_t* folder_pattern;
        bool recursive;
        std::vector<WString> want;
    };
    // Take the last case. The pattern walk\*.txt searches \Temp\walk, yet names are reported under
    // the folder given, as \Temp\a.txt. The folder pattern * then lists \Temp\walk. In the first
    // case, the folder is empty and the pattern Temp matches the Temp folder at the top.
    const Case cases[] = {
        {u"", u"*.none", u"Temp", false, {u"folder Temp"}},
        {u"", u"*.txt", u"T*", true, {u"folder Temp", u"file Temp\\top.txt"}},
        {u"", u"\\Temp\\walk\\*.txt", u"", false, {u"file a.txt", u"file B.txt"}},
        {u"",
         u"\\Temp\\walk\\*.txt",
         u"\\Temp\\walk\\*",
         false,
         {u"file a.txt", u"file B.txt", u"folder sub"}},
        {u"",
         u"/Temp/walk/*.*",
         u"Temp",
         false,
         {u"file a.txt", u"file B.txt", u"file c.lng", u"folder Temp"}},
        {u"\\Temp",
         u"walk\\*.txt",
         u"*",
         false,
         {u"file \\Temp\\a.txt", u"file \\Temp\\B.txt", u"folder \\Temp\\walk"}},
    };
    for (const Case& c : cases) {
        TempDevice device;
        device.write_file("Temp/top.txt", "");
        device.write_file("Temp/walk/a.txt", "");
        device.write_file("Temp/walk/B.txt", "");
        device.write_file("Temp/walk/c.lng", "");
        device.write_file("Temp/walk/sub/deep.txt", "");
        Recorder recorder;
        EXPECT_EQ(find_files(recorder, c.folder, c.file_pattern, c.folder_pattern, c.recursive), 1);
        EXPECT_EQ(recorder.events, c.want) << platform::utf16_to_utf8(WString(c.file_pattern));
    }
}

TEST(FindFiles, LinksNeverLeadOutOrLoop) {
    TempDevice device;
    device.write_file("Tree/a.txt", "");
    // loop points back at Tree, outside.txt points out of the device, and inside.txt points to a
    // file within it.
    fs::create_directory_symlink(device.host("Tree"), device.host("Tree/loop"));
    fs::create_symlink("/etc/hostname", device.host("Tree/outside.txt"));
    fs::create_symlink(device.host("Tree/a.txt"), device.host("Tree/inside.txt"));
    FileSearchResult result;
    find_files(result, u"\\Tree", u"*", u"*", true);
    // Only a.txt and the in-device link are reported; the looping folder and the link leading out
    // are both left out.
    EXPECT_EQ(result.files, (std::vector<WString>{u"\\Tree\\a.txt", u"\\Tree\\inside.txt"}));
    EXPECT_TRUE(result.folders.empty());
}

TEST(FindFiles, ReachesFoldersDeeperThanAnyWholeHostPath) {
    TempDevice device;
    // 11 bytes a level: 600 levels are some 6,600 bytes, past PATH_MAX.
    constexpr int kDepth = 600;
    make_deep_chain(device.host("Deep"), kDepth);
    FileSearchResult result;
    find_files(result, u"\\Deep", u"*.lnk", u"*", true);
    // One folder and one file per level make both counts equal the depth.
    ASSERT_EQ(result.folders.size(), static_cast<size_t>(kDepth));
    ASSERT_EQ(result.files.size(), static_cast<size_t>(kDepth));
    WString deepest = u"\\Deep";
    for (int i = 0; i < kDepth; ++i) {
        deepest += u"\\folder-" + platform::utf8_to_utf16(std::to_string(1000 + i));
    }
    // The last folder reported is the deepest, built up as "\\folder-1000" through
    // "\\folder-1599".
    EXPECT_EQ(result.folders.back(), deepest);
    EXPECT_EQ(result.files.back(), deepest + u"\\f.lnk");
}

TEST(FindFiles, FoldersChangedDuringTheSearchNeverLeadOut) {
    struct Case {
        const char* name;
        // The report after which \Tree\a changes, and how.
        const char16_t* when;
        std::function<void(const TempDevice&, const fs::path& outside)> change;
        std::vector<WString> want;
    };
    const Case cases[] = {
        {"a folder replaced by a link out of the device",
         u"folder \\Tree\\a",
         [](const TempDevice& device, const fs::path& outside) {
             fs::remove_all(device.host("Tree/a"));
             fs::create_directory_symlink(outside / "b", device.host("Tree/a"));
         },
         {u"folder \\Tree\\a", u"folder \\Tree\\b", u"file \\Tree\\b\\in.txt"}},
        // Back from the moved folder, ".." is the outside folder, which has
        // a "b" of its own.
        {"a folder moved out of the device while it is searched",
         u"file \\Tree\\a\\x.txt",
         [](const TempDevice& device, const fs::path& outside) {
             fs::rename(device.host("Tree/a"), outside / "a");
         },
         {u"folder \\Tree\\a", u"file \\Tree\\a\\x.txt", u"folder \\Tree\\b",
          u"file \\Tree\\b\\in.txt"}},
    };
    for (const Case& c : cases) {
        TempDevice device;
        // Any report of outside/b/secret.txt would mean the search left the device.
        const fs::path outside = device.root() / "outside";
        fs::create_directories(outside / "b");
        std::ofstream(outside / "b" / "secret.txt") << "s";
        device.write_file("Tree/a/x.txt", "");
        device.write_file("Tree/b/in.txt", "");
        Recorder recorder;
        // The hook runs inside find_files, so the tree changes right after the chosen report,
        // while the search is in progress.
        recorder.hook = [&](const WString& event) {
            if (event == c.when) {
                c.change(device, outside);
            }
        };
        find_files(recorder, u"\\Tree", u"*.txt", u"*", true);
        EXPECT_EQ(recorder.events, c.want) << c.name;
    }
}

TEST(FilePattern, WildcardsIgnoreCase) {
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool want;
    };
    // A pattern must match the whole name. * crosses dots, so *.* matches "nodot"; ? takes exactly
    // one character; and an empty pattern matches nothing.
    const Case cases[] = {
        {u"*", u"anything", true},    {u"*.*", u"nodot", true},
        {u"*.skin", u"A.SKIN", true}, {u"*.skin", u"a.skin.bak", false},
        {u"?.lng", u"e.lng", true},   {u"?.lng", u"en.lng", false},
        {u"a*b*c", u"axxbyyc", true}, {u"a*b*c", u"axxbyy", false},
        {u"Temp", u"temp", true},     {u"", u"x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matches_file_pattern(c.pattern, c.name), c.want)
            << std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern));
    }
}

TEST(FindDrives, SkipsSmallCardsAndTheOneHoldingMyDocuments) {
    TempDevice device;
    // The card sizes lie just below, just above and exactly at 1000000. Only Big is expected, so a
    // card of exactly 1000000 is skipped as well.
    device.write_file("../device.conf",
                      "storage_cards = Small, Big, Exact\ncard.Small.size = 999999\n"
                      "card.Big.size = 1000001\ncard.Exact.size = 1000000\n");
    // Reloading makes the device read the new device.conf before find_drives runs.
    platform::Device::current().reload_config();
    for (const char* card : {"Small", "Big", "Exact"}) {
        fs::create_directory(device.host(card));
    }
    FileSearchResult result;
    EXPECT_EQ(find_drives(result), 1);
    EXPECT_EQ(result.folders, std::vector<WString>{u"\\Big"});
}

TEST(FindDrives, NoCardsReportNothing) {
    TempDevice device;
    // An empty storage_cards list gives find_drives no card folders to report.
    device.write_file("../device.conf", "storage_cards =\n");
    platform::Device::current().reload_config();
    FileSearchResult result;
    find_drives(result);
    EXPECT_TRUE(result.folders.empty());
}

}  // namespace foundation
