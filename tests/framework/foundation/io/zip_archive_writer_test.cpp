/*
 * Writes archives through ZipArchiveWriter on a temporary device and reads them back with
 * read_zip_archive. Each writer is closed by leaving its scope before any read. The tests check
 * entry names and contents, the folder entries added on their own, the comments, the compression
 * method and the file's permission bits, including when an old file is replaced or the folder is
 * missing.
 */
#include "framework/foundation/io/ZipArchiveWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace foundation {

TEST(ZipArchiveWriter, EntriesFoldersAndComments) {
    TempDevice device;
    {
        // The enclosing scope ends the writer, so the archive is complete on disk before it is
        // read.
        ZipArchiveWriter zip(u"/Temp/Panemo.exe.zip");
        ASSERT_TRUE(zip.is_open());
        EXPECT_EQ(zip.write("lost", 4), 0);  // no entry open yet
        // Each open_entry ends the entry before it; the last entry, a/d.bmp, is left empty.
        ASSERT_TRUE(zip.open_entry("00000.bmp"));
        EXPECT_EQ(zip.write("frame zero", 10), 10);
        ASSERT_TRUE(zip.open_entry("a/b/c.bmp"));
        EXPECT_EQ(zip.write("deep", 4), 4);
        ASSERT_TRUE(zip.open_entry("a/d.bmp"));
    }
    const ZipContents archive = read_zip_archive(device.host("Temp/Panemo.exe.zip").string());
    const auto& entries = archive.entries;
    const std::string& comment = archive.comment;
    EXPECT_EQ(comment, "no comment");
    ASSERT_EQ(entries.size(), 5u);
    // Opening a/b/c.bmp added a/ and a/b/ before it, and a/d.bmp needed no new folder, so three
    // files give five entries.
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
    // The permission bits must be owner read and write only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ZipArchiveWriter, AnOldArchiveIsReplacedAndMadePrivate) {
    TempDevice device;
    device.write_file("Temp/old.zip", "not an archive");
    // A mode readable by all on the old file shows that the 0600 result comes from the writer, not
    // from the permissions already there.
    ASSERT_EQ(chmod(device.host("Temp/old.zip").c_str(), 0644), 0);
    {
        ZipArchiveWriter zip(u"/Temp/old.zip");
        ASSERT_TRUE(zip.open_entry("00000.bmp"));
    }
    const ZipContents archive = read_zip_archive(device.host("Temp/old.zip").string());
    const auto& entries = archive.entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "00000.bmp");
    struct stat info;
    ASSERT_EQ(stat(device.host("Temp/old.zip").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ZipArchiveWriter, MissingFolderGivesAClosedWriter) {
    TempDevice device;
    ZipArchiveWriter zip(u"/No Folder/x.zip");
    EXPECT_FALSE(zip.is_open());
    EXPECT_FALSE(zip.open_entry("00000.bmp"));
}

}  // namespace foundation
