#include "framework/foundation/io/FileSearch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/foundation/system/Paths.h"
#include "framework/platform/device/Device.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;

namespace {

// Records every report in order, and can stop at a chosen one.
class Recorder : public FileSearchListener {
public:
    bool on_file(const WString& path) override {
        events.push_back(u"file " + path);
        return path != stop_at;
    }
    bool on_folder(const WString& path) override {
        events.push_back(u"folder " + path);
        return path != stop_at;
    }
    std::vector<WString> events;
    WString stop_at;
};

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
    find_files(result, u"%app_path%/skins/bin", u"*.skin", u"", false);
    EXPECT_EQ(result.files, std::vector<WString>{u"%app_path%/skins/bin\\default.skin"});
    EXPECT_TRUE(result.folders.empty());
}

TEST(FindFiles, EmptyFolderSearchesFromTheRoot) {
    TempDevice device;
    FileSearchResult result;
    find_files(result, u"", u"*.none", u"Temp", false);
    EXPECT_EQ(result.folders, std::vector<WString>{u"Temp"});
}

TEST(FindFiles, LinksNeverLeadOutOrLoop) {
    TempDevice device;
    device.write_file("Tree/a.txt", "");
    fs::create_directory_symlink(device.host("Tree"), device.host("Tree/loop"));
    fs::create_symlink("/etc/hostname", device.host("Tree/outside.txt"));
    fs::create_symlink(device.host("Tree/a.txt"), device.host("Tree/inside.txt"));
    FileSearchResult result;
    find_files(result, u"\\Tree", u"*", u"*", true);
    EXPECT_EQ(result.files, (std::vector<WString>{u"\\Tree\\a.txt", u"\\Tree\\inside.txt"}));
    EXPECT_TRUE(result.folders.empty());
}

TEST(FilePattern, WildcardsIgnoreCase) {
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool want;
    };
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
    device.write_file("../device.conf",
                      "storage_cards = Small, Big, Exact\ncard.Small.size = 999999\n"
                      "card.Big.size = 1000001\ncard.Exact.size = 1000000\n");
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
    device.write_file("../device.conf", "storage_cards =\n");
    platform::Device::current().reload_config();
    FileSearchResult result;
    find_drives(result);
    EXPECT_TRUE(result.folders.empty());
}
