/*
 * Tests the zip writer by writing archives onto a temporary device and reading them back with the
 * unzip library. The checks cover entry contents, the folder entries the writer adds for nested
 * names, archive and entry comments, the compression method, and the 0600 file mode. They also
 * cover replacing an existing file and the closed writer made for a path whose folder is missing.
 */
#include "framework/foundation/ZipArchiveWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unzip.h>

#include <string>
#include <vector>

#include "tests/support/TempDevice.h"

namespace {

struct Entry {
    std::string name;
    std::string bytes;
    std::string comment;
    int method;
};

// Returns the entries in archive order, or none if the file does not open as an archive. The fixed
// buffers cut names at 255 bytes and comments at 63, which is enough for the short texts these
// tests expect.
std::vector<Entry> read_archive(const std::string& path, std::string& global_comment) {
    std::vector<Entry> entries;
    unzFile zip = unzOpen(path.c_str());
    if (!zip) {
        return entries;
    }
    char comment[64] = {};
    unzGetGlobalComment(zip, comment, sizeof comment);
    global_comment = comment;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        unz_file_info info;
        char name[256] = {};
        char entry_comment[64] = {};
        unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, entry_comment,
                              sizeof entry_comment);
        // The string is sized from the uncompressed size in the entry header, so one read fills
        // the whole entry.
        std::string bytes(info.uncompressed_size, '\0');
        unzOpenCurrentFile(zip);
        unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        unzCloseCurrentFile(zip);
        entries.push_back({name, bytes, entry_comment, static_cast<int>(info.compression_method)});
    }
    unzClose(zip);
    return entries;
}

}  // namespace

TEST(ZipArchiveWriter, EntriesFoldersAndComments) {
    TempDevice device;
    {
        ZipArchiveWriter zip(u"/Temp/Panemo.exe.zip");
        ASSERT_TRUE(zip.is_open());
        EXPECT_EQ(zip.write("lost", 4), 0);  // no entry open yet
        ASSERT_TRUE(zip.open_entry("00000.bmp"));
        EXPECT_EQ(zip.write("frame zero", 10), 10);
        ASSERT_TRUE(zip.open_entry("a/b/c.bmp"));
        EXPECT_EQ(zip.write("deep", 4), 4);
        ASSERT_TRUE(zip.open_entry("a/d.bmp"));
    }
    // The archive is read only after the writer's scope has ended, once the writer has been
    // destroyed.
    std::string comment;
    const auto entries = read_archive(device.host("Temp/Panemo.exe.zip").string(), comment);
    EXPECT_EQ(comment, "no comment");
    // Five entries come from three opened files plus "a/" and "a/b/", which were added for the
    // nested names. "a/" appears once even though two entries lie under it, and "a/d.bmp" is kept
    // although nothing was written to it.
    ASSERT_EQ(entries.size(), 5u);
    const char* names[] = {"00000.bmp", "a/", "a/b/", "a/b/c.bmp", "a/d.bmp"};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, names[i]);
        EXPECT_EQ(entries[i].comment, "no comment");
    }
    EXPECT_EQ(entries[0].bytes, "frame zero");
    // Method 8 is deflate in the zip format.
    EXPECT_EQ(entries[0].method, 8);
    EXPECT_EQ(entries[3].bytes, "deep");
    struct stat info;
    ASSERT_EQ(stat(device.host("Temp/Panemo.exe.zip").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ZipArchiveWriter, AnOldArchiveIsReplacedAndMadePrivate) {
    TempDevice device;
    // The old file is not an archive and is readable by others, so the test shows the writer
    // overwrites it rather than appending, and narrows its mode.
    device.write_file("Temp/old.zip", "not an archive");
    ASSERT_EQ(chmod(device.host("Temp/old.zip").c_str(), 0644), 0);
    {
        ZipArchiveWriter zip(u"/Temp/old.zip");
        ASSERT_TRUE(zip.open_entry("00000.bmp"));
    }
    std::string comment;
    const auto entries = read_archive(device.host("Temp/old.zip").string(), comment);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "00000.bmp");
    struct stat info;
    ASSERT_EQ(stat(device.host("Temp/old.zip").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ZipArchiveWriter, MissingFolderGivesAClosedWriter) {
    TempDevice device;
    // No "No Folder" directory exists on the temporary device, so the archive cannot be created.
    ZipArchiveWriter zip(u"/No Folder/x.zip");
    EXPECT_FALSE(zip.is_open());
    EXPECT_FALSE(zip.open_entry("00000.bmp"));
}
