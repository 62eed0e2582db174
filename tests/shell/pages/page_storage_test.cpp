/*
 * Checks PageStorage's load and save of the page file on a temporary device. A missing or empty
 * file asks for the default page. A file that loads only in part is kept until the pages change.
 * Anything at the path that is not a regular file within kMaxPageFileBytes is never written over.
 * Expected file contents come from write_page_file, so tests compare bytes exactly. Cases call
 * load and then set_loaded_pages before save, since whether a save writes depends on what the last
 * load found.
 */
#include "shell/pages/PageStorage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/foundation/io/MemoryWriter.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDevice.h"

namespace panemo {

namespace {

// The name TempDevice helpers use for the same file the storage reaches as u"\\pages.db".
constexpr const char* kFile = "pages.db";

// Encodes records through a MemoryWriter, so expected file contents come from the page file
// encoder rather than hand-built bytes.
std::string bytes_of(const std::vector<PageRecord>& records) {
    MemoryWriter writer;
    write_page_file(writer, records);
    return std::string(writer.bytes.begin(), writer.bytes.end());
}

// save and set_loaded_pages take byte vectors, while the device helpers deal in strings.
std::vector<uint8_t> vector_of(const std::string& bytes) {
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

class PageStorageTest : public testing::Test {
protected:
    PageStorage storage_{u"\\pages.db"};
    TempDevice device_;
    // three_ is a full, valid three-record file. one_ holds different pages, so saving it always
    // counts as a change.
    const std::string three_ = bytes_of({{0, u"plus", u""}, {0, u"sms", u""}, {1, u"task", u""}});
    const std::string one_ = bytes_of({{0, u"plus", u""}});
};

}  // namespace

// Runs first with no file and then with an empty one. Both must report empty and complete, and
// must leave the storage free to write.
TEST_F(PageStorageTest, AMissingOrEmptyFileAsksForTheDefaultPage) {
    for (const bool present : {false, true}) {
        if (present) {
            device_.write_file(kFile, "");
        }
        const PageStorage::Loaded loaded = storage_.load();
        EXPECT_TRUE(loaded.empty) << present;
        EXPECT_TRUE(loaded.complete) << present;
        EXPECT_FALSE(storage_.keeping_file()) << present;
    }
}

// After a complete load, a save of other pages replaces the file with exactly those bytes,
// readable and writable by its owner only.
TEST_F(PageStorageTest, WritesTheWholeFilePrivately) {
    device_.write_file(kFile, three_);
    const PageStorage::Loaded loaded = storage_.load();
    EXPECT_FALSE(loaded.empty);
    EXPECT_TRUE(loaded.complete);
    EXPECT_EQ(loaded.records.size(), 3u);
    EXPECT_TRUE(storage_.save(vector_of(one_)));
    EXPECT_EQ(device_.read_file(kFile), one_);
    struct stat info {};
    ASSERT_EQ(stat(device_.host(kFile).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Each case damages three_ so that load stops early. The records that did load, encoded again,
// become the loaded pages. Saving those unchanged must leave the damaged bytes on disk, while
// saving one_ replaces them and ends the keeping.
TEST_F(PageStorageTest, AFileThatDidNotReadWholeIsKeptUntilThePagesChange) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t records;
    } cases[] = {
        {"cut in its last record", three_.substr(0, three_.size() - 1), 2},
        {"cut in its count", three_.substr(0, 2), 0},
        {"a count past its records", std::string("\x09\0\0\0", 4) + three_.substr(4), 3},
    };
    for (const Case& c : cases) {
        device_.write_file(kFile, c.bytes);
        const PageStorage::Loaded loaded = storage_.load();
        EXPECT_FALSE(loaded.complete) << c.name;
        EXPECT_EQ(loaded.records.size(), c.records) << c.name;
        // These bytes differ from the damaged file, so only set_loaded_pages tells the storage
        // that nothing changed.
        const std::string as_loaded = bytes_of(loaded.records);
        storage_.set_loaded_pages(vector_of(as_loaded));

        EXPECT_TRUE(storage_.save(vector_of(as_loaded))) << c.name;
        // Saved twice to show that an unchanged save does not end the keeping.
        EXPECT_TRUE(storage_.save(vector_of(as_loaded))) << c.name;
        EXPECT_EQ(device_.read_file(kFile), c.bytes) << c.name << ": saves without a change";

        EXPECT_TRUE(storage_.save(vector_of(one_))) << c.name;
        EXPECT_EQ(device_.read_file(kFile), one_) << c.name << ": the user changed the pages";
        EXPECT_FALSE(storage_.keeping_file()) << c.name;
    }
}

// Each case puts at the page file's path something load must refuse: a folder, a FIFO, a file one
// byte over kMaxPageFileBytes, or a symlink to a file outside the device. Load reports empty but
// not complete, and the path stays as made through every later save.
TEST_F(PageStorageTest, AFileThatCannotBeReadIsNotReplacedByTheDefaultPage) {
    namespace fs = std::filesystem;
    const fs::path file = device_.host(kFile);
    struct Case {
        const char* name;
        std::function<void()> make;
        // Whether what is there is still as it was made.
        std::function<bool()> kept;
    };
    const Case cases[] = {
        // Nothing but a regular file is ever read.
        {"a folder", [&] { fs::create_directory(file); }, [&] { return fs::is_directory(file); }},
        {"a FIFO", [&] { make_fifo(file); }, [&] { return fs::is_fifo(file); }},
        {"larger than a page file may be",
         [&] {
             device_.write_file(kFile, three_);
             fs::resize_file(file, kMaxPageFileBytes + 1);
         },
         [&] { return fs::file_size(file) == kMaxPageFileBytes + 1; }},
        {"a link out of the device",
         [&] {
             device_.write_file("../outside.db", three_);
             fs::create_symlink(device_.root() / "outside.db", file);
         },
         [&] { return fs::is_symlink(file) && device_.read_file("../outside.db") == three_; }},
    };
    for (const Case& c : cases) {
        // remove_all also clears a folder left by an earlier case.
        fs::remove_all(file);
        c.make();
        PageStorage::Loaded loaded;
        // The assert requires load to come back through returns_without_peer, which for the FIFO
        // means returning with no writer at the other end.
        ASSERT_TRUE(returns_without_peer(file, [&] { loaded = storage_.load(); })) << c.name;
        EXPECT_TRUE(loaded.empty) << c.name;
        // Unlike a missing file, complete is false here, and that is what keeps the storage from
        // writing.
        EXPECT_FALSE(loaded.complete) << c.name;
        EXPECT_TRUE(loaded.records.empty()) << c.name;
        EXPECT_TRUE(storage_.keeping_file()) << c.name;
        // Loaded pages equal to the saved ones, so the first save is unchanged and the second,
        // with three_, is a change.
        storage_.set_loaded_pages(vector_of(one_));
        EXPECT_TRUE(storage_.save(vector_of(one_))) << c.name;
        EXPECT_TRUE(c.kept()) << c.name;
        // Not even the user's own changes are written over it.
        EXPECT_TRUE(storage_.save(vector_of(three_))) << c.name;
        EXPECT_TRUE(c.kept()) << c.name << ": after the pages changed";
        EXPECT_TRUE(storage_.keeping_file()) << c.name;
    }
}

// Pages of kMaxPageFileBytes + 1 zero bytes fail and leave three_ in place. With one byte popped,
// exactly kMaxPageFileBytes, the save succeeds and the file takes that size.
TEST_F(PageStorageTest, PagesLargerThanAPageFileMayBeAreNotSaved) {
    device_.write_file(kFile, three_);
    storage_.load();
    std::vector<uint8_t> huge(kMaxPageFileBytes + 1, 0);
    EXPECT_FALSE(storage_.save(huge));
    EXPECT_EQ(device_.read_file(kFile), three_);
    huge.pop_back();
    EXPECT_TRUE(storage_.save(huge));
    EXPECT_EQ(device_.read_file(kFile).size(), kMaxPageFileBytes);
}

// save reports failure when the file's folder is missing.
TEST_F(PageStorageTest, ASaveThatCannotWriteFails) {
    PageStorage nowhere(u"\\no such folder\\pages.db");
    EXPECT_FALSE(nowhere.save(vector_of(one_)));
}

}  // namespace panemo
