/*
 * Tests the device-path file layer against a temporary device whose folders live under a host
 * directory. It covers File open modes and how File behaves when nothing is open, FileInfo
 * queries, attribute changes, copy and remove, AtomicFileWriter's replace-on-commit and its
 * cleanup of temporary files left by ended writers, and the FileSystem helpers for folders, disk
 * sizes and installed files. Each test builds its own TempDevice, writes fixtures through host
 * paths, drives the code with device paths (backslashes, macros, any letter case), then checks the
 * result on the host with std::filesystem and stat.
 */
#include "framework/foundation/io/File.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/foundation/io/AtomicFileWriter.h"
#include "framework/foundation/io/FileInfo.h"
#include "framework/foundation/io/FileSystem.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDevice.h"

namespace foundation {

namespace fs = std::filesystem;

namespace {

unsigned mode_of(const fs::path& path) {
    struct stat info;
    // Masking with 0777 keeps only the permission bits, so file type bits in st_mode do not break
    // the 0600 and 0700 comparisons. A failed stat gives 0, so those checks also catch a missing
    // entry.
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

}  // namespace

// Mode 0 opens for reading only, so a missing file leaves the object closed. Every operation then
// returns zero or false instead of failing hard.
TEST(File, MissingFileInReadModeIsClosedAndSoft) {
    TempDevice device;
    File file(u"\\Temp\\missing.bin", 0);
    char buffer[4];
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(file.size(), 0u);
    EXPECT_EQ(file.tell(), 0u);
    EXPECT_EQ(file.read(buffer, 4), 0);
    EXPECT_EQ(file.write("x", 1), 0);
    EXPECT_EQ(file.skip(3), 0);
    EXPECT_FALSE(file.seek(1));
    EXPECT_FALSE(file.flush());
}

// Mode 2 creates a missing file and opens an existing one at its end (tell is 3 after reopening).
// Mode 3 reads and writes without truncating, and mode 1 truncates.
TEST(File, ModesCreateTruncateAndAppend) {
    TempDevice device;
    {
        File file(u"%my_documents%/a.bin", 2);  // missing: created empty
        ASSERT_TRUE(file.is_open());
        EXPECT_EQ(file.size(), 0u);
        EXPECT_EQ(file.write("abc", 3), 3);
    }
    {
        // The macro path and this upper-case path name the same host file, so matching ignores
        // letter case.
        File file(u"\\MY DOCUMENTS\\A.BIN", 2);  // existing: appends
        EXPECT_EQ(file.tell(), 3u);
        EXPECT_EQ(file.write("de", 2), 2);
    }
    EXPECT_EQ(device.read_file("My Documents/a.bin"), "abcde");
    {
        File file(u"\\My Documents\\a.bin", 3);  // read and write, not truncated
        char two[2];
        EXPECT_EQ(file.read(two, 2), 2);
        EXPECT_EQ(file.skip(10), 10);  // past the end, as the platform allows
        // seek(1) after skipping past the end moves back inside the data, so the write turns abcde
        // into aXcde and the file stays five bytes long.
        EXPECT_TRUE(file.seek(1));
        EXPECT_EQ(file.write("X", 1), 1);
    }
    EXPECT_EQ(device.read_file("My Documents/a.bin"), "aXcde");
    {
        File file(u"\\My Documents\\a.bin", 1);  // truncates
        EXPECT_EQ(file.size(), 0u);
    }
    EXPECT_EQ(device.read_file("My Documents/a.bin"), "");
    // A file created through File carries permission bits 0600.
    EXPECT_EQ(mode_of(device.host("My Documents/a.bin")), 0600u);
}

// No mode, including the creating ones, opens a folder, and the last check shows the attempts left
// the folder in place.
TEST(File, FoldersAreNotFiles) {
    TempDevice device;
    for (int mode : {0, 1, 2, 3}) {
        EXPECT_FALSE(File(u"\\Temp", mode).is_open()) << mode;
    }
    EXPECT_TRUE(fs::is_directory(device.host("Temp")));
}

// In every mode, opening a fifo must return with nobody at the other end and leave the File
// closed. opened starts true so the final check fails if the lambda never ran.
TEST(File, FifosAreNotFilesAndNeverBlock) {
    TempDevice device;
    const fs::path fifo = device.host("Temp/fifo");
    make_fifo(fifo);
    for (int mode : {0, 1, 2, 3}) {
        bool opened = true;
        EXPECT_TRUE(returns_without_peer(fifo, [&] {
            opened = File(u"\\Temp\\fifo", mode).is_open();
        })) << mode;
        EXPECT_FALSE(opened) << mode;
    }
}

TEST(FileInfo, DescribesEntries) {
    TempDevice device;
    device.write_file("Temp/f.txt", "hello");
    // The path climbs from My Documents through .. to Temp in a different letter case, yet finds
    // the host file written above; path keeps the text exactly as given.
    const FileInfo file(u"%my_documents%/../Temp/F.TXT");
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.path, u"%my_documents%/../Temp/F.TXT");
    EXPECT_EQ(file.size, 5u);
    EXPECT_EQ(file.attributes, uint32_t{kFileAttributeArchive});
    // A positive tick count means a real write time was filled in.
    EXPECT_GT(file.written.ticks(), 0);

    const FileInfo folder(u"\\Temp\\");
    EXPECT_TRUE(folder.exists());
    EXPECT_EQ(folder.attributes & kFileAttributeDirectory, uint32_t{kFileAttributeDirectory});

    const FileInfo missing(u"\\Temp\\nothing");
    EXPECT_FALSE(missing.exists());
    // A missing entry reports all attribute bits set, size 0 and last_error 2.
    EXPECT_EQ(missing.attributes, 0xFFFFFFFFu);
    EXPECT_EQ(missing.size, 0u);
    EXPECT_EQ(missing.last_error, 2u);
}

TEST(FileInfo, ReadOnlyRemoveAndCopy) {
    TempDevice device;
    device.write_file("Temp/src.exe", "entry");
    FileInfo source(u"\\Temp\\src.exe");
    EXPECT_TRUE(source.set_read_only(false));  // already writable: nothing to do
    // %startup% maps to Windows/StartUp on the host, and the copy gets 0600 like files File
    // creates.
    ASSERT_TRUE(source.copy_to(u"%startup%\\copy.exe"));
    EXPECT_EQ(device.read_file("Windows/StartUp/copy.exe"), "entry");
    EXPECT_EQ(mode_of(device.host("Windows/StartUp/copy.exe")), 0600u);

    FileInfo copy(u"%startup%\\copy.exe");
    ASSERT_TRUE(copy.set_read_only(true));
    EXPECT_TRUE(FileInfo(u"%startup%\\copy.exe").attributes & kFileAttributeReadOnly);
    EXPECT_FALSE(source.copy_to(u"%startup%\\copy.exe"));  // a read-only target stays
    // The refused copy sets last_error to 5, unlike the 2 that a missing path gives.
    EXPECT_EQ(source.last_error, 5u);
    ASSERT_TRUE(copy.set_read_only(false));
    EXPECT_TRUE(copy.remove());
    EXPECT_FALSE(fs::exists(device.host("Windows/StartUp/copy.exe")));

    // remove also takes an empty folder, and removing a missing path reports false.
    fs::create_directory(device.host("Temp/empty"));
    FileInfo folder(u"\\Temp\\empty");
    EXPECT_TRUE(folder.remove());
    EXPECT_FALSE(FileInfo(u"\\Temp\\nothing").remove());
}

TEST(AtomicFileWriter, ReplacesWholeOrNothing) {
    TempDevice device;
    device.write_file("Temp/data.db", "old");
    {
        AtomicFileWriter writer(u"\\Temp\\data.db");
        ASSERT_TRUE(writer.is_open());
        writer.write("new contents", 12);
        // Until commit the written bytes go elsewhere, so the target still holds its old contents.
        EXPECT_EQ(device.read_file("Temp/data.db"), "old");
        // No commit: the target stays and no temporary file is left.
    }
    EXPECT_EQ(device.read_file("Temp/data.db"), "old");
    // One entry in Temp means the destructor of an uncommitted writer deleted its temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(device.host("Temp")), {}), 1);
    {
        AtomicFileWriter writer(u"\\Temp\\data.db");
        writer.write("new", 3);
        EXPECT_TRUE(writer.commit());
    }
    EXPECT_EQ(device.read_file("Temp/data.db"), "new");
    EXPECT_EQ(mode_of(device.host("Temp/data.db")), 0600u);
    // A target in a missing folder cannot be opened, and commit then reports false.
    AtomicFileWriter nowhere(u"\\No Such Folder\\x");
    EXPECT_FALSE(nowhere.is_open());
    EXPECT_FALSE(nowhere.commit());
}

TEST(AtomicFileWriter, RemovesOnlyWhatEndedWritersOfTheTargetLeft) {
    TempDevice device;
    device.write_file("Temp/a.txt", "old");
    // A writer killed before its commit leaves its temporary file.
    const pid_t killed = fork();
    if (killed == 0) {
        AtomicFileWriter writer(u"\\Temp\\a.txt");
        // _exit skips the writer's destructor, so its temporary file survives the child. The exit
        // status tells whether the write went through.
        _exit(writer.write("half", 4) == 4 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The two entries are the target and the child's temporary file.
    ASSERT_EQ(std::distance(fs::directory_iterator(device.host("Temp")), {}), 2);

    // ended is the pid of a finished process and running is this one. Each kept name departs from
    // the pattern .<target>.<pid>.<six characters> in one part, so each must survive the cleanup.
    const std::string ended = std::to_string(killed);
    const std::string running = std::to_string(getpid());
    const std::set<std::string> kept = {
        "a.txt",
        ".a.txt." + running + ".abcDE1",  // a writer that still runs
        ".a.txt.abcDE1",                  // no pid
        ".b.txt." + ended + ".abcDE1",    // another target
        ".a.txt." + ended + ".abcDE",     // not six letters
        ".a.txt." + ended + ".abc-E1",
        ".a.txt.0" + ended + ".abcDE1",
        ".a.txt." + ended + ".x.abcDE1",
        "a.txt." + ended + ".abcDE1",
        ".a.txt." + ended + ".abcDE1.bak",
    };
    for (const std::string& name : kept) {
        if (name != "a.txt") {
            device.write_file("Temp/" + name, "x");
        }
    }
    // A writer of this process that has not committed yet keeps its file.
    AtomicFileWriter pending(u"\\Temp\\a.txt");
    ASSERT_EQ(pending.write("pending", 7), 7);
    {
        // This commit removes the child's leftover file, whose pid has ended and whose name fits
        // the pattern. The names in kept and the file of pending stay.
        AtomicFileWriter writer(u"\\Temp\\a.txt");
        writer.write("new", 3);
        ASSERT_TRUE(writer.commit());
    }
    std::vector<std::string> unexpected;
    for (const auto& entry : fs::directory_iterator(device.host("Temp"))) {
        const std::string name = entry.path().filename().string();
        if (!kept.contains(name)) {
            unexpected.push_back(name);
        }
    }
    // The one entry outside kept is pending's temporary file, named with this process's pid.
    ASSERT_EQ(unexpected.size(), 1u) << testing::PrintToString(unexpected);
    EXPECT_TRUE(unexpected[0].starts_with(".a.txt." + running + ".")) << unexpected[0];
    EXPECT_EQ(device.read_file("Temp/a.txt"), "new");
    // pending can still commit after another writer replaced the target, and its contents then
    // win.
    ASSERT_TRUE(pending.commit());
    EXPECT_EQ(device.read_file("Temp/a.txt"), "pending");
}

TEST(FileSystem, MakeDirsCreatesEveryLevel) {
    TempDevice device;
    // A trailing separator is accepted, and every missing level is created.
    make_dirs(u"%my_documents%/a/b/c/");
    EXPECT_TRUE(fs::is_directory(device.host("My Documents/a/b/c")));
    // An intermediate level is checked, so 0700 applies to each created folder, not just the last
    // one.
    EXPECT_EQ(mode_of(device.host("My Documents/a/b")), 0700u);
    make_dirs(u"%my_documents%/a/b/c");  // existing: harmless
}

TEST(FileSystem, DiskSizeFromProfileThenVolume) {
    TempDevice device;
    // device.conf sits one level above the device root, and reload_config makes the platform read
    // it again.
    device.write_file("../device.conf",
                      "storage_cards = Card\ncard.Card.size = 1000001\nsystem_size = 4096\n");
    platform::Device::current().reload_config();
    fs::create_directory(device.host("Card"));
    EXPECT_EQ(disk_size(u"\\card\\x"), 0u);  // a path that does not exist
    // A path on a configured storage card reports that card's size, and other device paths report
    // system_size.
    EXPECT_EQ(disk_size(u"\\Card"), 1000001u);
    EXPECT_EQ(disk_size(u"\\Temp"), 4096u);
    // Empty values switch both settings off, so disk_size falls back to the host volume's size,
    // which the test expects to exceed 4096.
    device.write_file("../device.conf", "system_size = \nstorage_cards =\n");
    platform::Device::current().reload_config();
    EXPECT_GT(disk_size(u"\\Temp"), 4096u);  // the host volume's
}

// Lookup fails before the registry value and the file exist, and it fails for a name that is not
// in the folder. On success, path is the InstallDir value joined with the file name.
TEST(FileSystem, FindInstalledFileNeedsInstallDir) {
    TempDevice device;
    WString path;
    EXPECT_FALSE(find_installed_file(u"Lumadex", u"Lumadex.exe", path));
    device.write_file("Program Files/Lumadex/Lumadex.exe", "x");
    ASSERT_TRUE(registry_write_string(u"HKEY_LOCAL_MACHINE\\Software\\Apps\\Lumadex", u"InstallDir",
                                      u"\\Program Files\\Lumadex"));
    EXPECT_TRUE(find_installed_file(u"Lumadex", u"Lumadex.exe", path));
    EXPECT_EQ(path, u"\\Program Files\\Lumadex\\Lumadex.exe");
    EXPECT_FALSE(find_installed_file(u"Lumadex", u"Other.exe", path));
}

}  // namespace foundation
