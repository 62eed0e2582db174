/*
 * Tests FolderMarks, which keeps a message count and a short list of newest ids for each folder,
 * together with a seal of the cache those marks describe, and which writes itself to bytes and
 * reads itself back. MarksBytes builds byte strings by hand so that read can be fed every kind of
 * defect. The layout is a four-byte version, cache size and cache sum, then for each folder a
 * four-byte count, a two-byte id count and length-prefixed ids. The file tests use the SmsDevice
 * fixture to save, load and remove the marks file, and load is refused unless the caller's cache
 * seal matches the saved one.
 */
#include "sms/store/FolderMarks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/foundation/io/MemoryWriter.h"
#include "framework/foundation/io/RecordEncoding.h"
#include "tests/sms/SmsDevice.h"

namespace pellow {

namespace {

// Path of the marks file under the device root; FolderMarksFileTest creates its parent directory
// before any save.
constexpr const char* kMarksFile = "Program Files/Ostrel/Pellow/cache.folders";

// The bytes of a marks file, field by field.
class MarksBytes {
public:
    // Each writer appends one field and returns *this, so a whole file can be written as one chain
    // of calls.
    MarksBytes& int4(int value) {
        write_int(writer_, value, 4);
        return *this;
    }
    MarksBytes& int2(int value) {
        write_int(writer_, value, 2);
        return *this;
    }
    // An id is a two-byte length followed by its raw bytes, so id("ab") adds 2 + 2 = 4 bytes.
    MarksBytes& id(const std::string& bytes) {
        int2(static_cast<int>(bytes.size()));
        writer_.write(bytes.data(), static_cast<int>(bytes.size()));
        return *this;
    }
    // The version and the cache the marks name.
    MarksBytes& head(int version = 2, int cache_size = 40, int cache_sum = 7) {
        // Twelve bytes. The defect cases treat version 2 as the only readable one: both 1 and 3
        // fail.
        return int4(version).int4(cache_size).int4(cache_sum);
    }
    // A folder without newest ids.
    MarksBytes& folder(int count) { return int4(count).int2(0); }
    std::string bytes() const { return std::string(writer_.bytes.begin(), writer_.bytes.end()); }

private:
    MemoryWriter writer_;
};

// The const char* texts passed in from ids become temporary std::strings here, so "" gives a
// buffer of size 0.
ByteBuffer marks_buffer_of(const std::string& bytes) {
    return ByteBuffer(static_cast<int>(bytes.size()), bytes.data());
}

// Builds an id list in the order given, which read and write are expected to keep.
std::vector<ByteBuffer> ids(std::initializer_list<const char*> texts) {
    std::vector<ByteBuffer> out;
    for (const char* text : texts) {
        out.push_back(marks_buffer_of(text));
    }
    return out;
}

// The inbox is given six ids but keeps only the last four while its count stays 6. Drafts gets no
// ids and is known with count 0, while Outbox is never set and stays unknown. A write followed by
// a read must give equal marks and the same seal.
TEST(FolderMarks, ReadsWhatItWritesAndKeepsTheNewestIds) {
    FolderMarks marks;
    marks.set_scanned(kInboxFolder, ids({"a", "b", "c", "d", "e", "f"}));
    marks.set_scanned(kSentItemsFolder, ids({"x"}));
    marks.set_scanned(kDraftsFolder, {});
    marks.set_cache(CacheSeal{1234, 0xFEDCBA98});
    EXPECT_EQ(marks.folder(kInboxFolder).count, 6);
    // The leading "a" and "b" are dropped, so the ids kept are the newest four of the list given.
    EXPECT_TRUE(marks.folder(kInboxFolder) == (FolderMarks::Folder{6, ids({"c", "d", "e", "f"})}));
    EXPECT_FALSE(marks.folder(kOutboxFolder).known());
    MemoryWriter writer;
    ASSERT_TRUE(marks.write(writer));
    FolderMarks read;
    ASSERT_TRUE(read.read(marks_buffer_of(std::string(writer.bytes.begin(), writer.bytes.end()))));
    EXPECT_TRUE(read == marks);
    EXPECT_TRUE(read.cache() == (CacheSeal{1234, 0xFEDCBA98}));
    EXPECT_FALSE(read.folder(kOutboxFolder).known());
    // Scanned with no ids reads back as count 0, which is not the same as unknown.
    EXPECT_EQ(read.folder(kDraftsFolder).count, 0);
}

// Each case starts from marks holding a stale inbox entry. After read, whether it succeeds or
// fails, every folder must be unknown: a failed read clears the marks, and the one good case holds
// only -1 counts.
TEST(FolderMarks, ADefectLeavesEveryFolderUnknown) {
    // Every case adds a fourth folder where it needs one; the "three folders" case shows that
    // exactly four must follow the head.
    const std::string three_unknown = MarksBytes().folder(-1).folder(-1).folder(-1).bytes();
    struct Case {
        const char* what;
        std::string bytes;
        bool reads;
    };
    // "cut in the cache's seal" writes the sum as two bytes, not four. "more ids than messages"
    // lists two ids for a count of 1. "more ids than compared" lists five ids, one past the four
    // that are kept. "an id cut short" declares four bytes but gives only "ab".
    const Case cases[] = {
        {"four unknown folders",
         MarksBytes().head().bytes() + three_unknown + MarksBytes().folder(-1).bytes(), true},
        {"empty", "", false},
        {"version 1, which named no cache",
         MarksBytes().int4(1).bytes() + three_unknown + MarksBytes().folder(-1).bytes(), false},
        {"version 3",
         MarksBytes().head(3).bytes() + three_unknown + MarksBytes().folder(-1).bytes(), false},
        {"a cache of negative size",
         MarksBytes().head(2, -1).bytes() + three_unknown + MarksBytes().folder(-1).bytes(), false},
        {"cut in the cache's seal", MarksBytes().int4(2).int4(40).int2(7).bytes(), false},
        {"three folders", MarksBytes().head().bytes() + three_unknown, false},
        {"a byte after the folders",
         MarksBytes().head().bytes() + three_unknown + MarksBytes().folder(-1).bytes() + "x",
         false},
        {"a count below -1", MarksBytes().head().folder(-2).bytes() + three_unknown, false},
        {"ids of an unknown folder",
         MarksBytes().head().int4(-1).int2(1).id("a").bytes() + three_unknown, false},
        {"more ids than messages",
         MarksBytes().head().int4(1).int2(2).id("a").id("b").bytes() + three_unknown, false},
        {"more ids than compared",
         MarksBytes().head().int4(9).int2(5).id("a").id("b").id("c").id("d").id("e").bytes() +
             three_unknown,
         false},
        {"an empty id", MarksBytes().head().int4(1).int2(1).id("").bytes() + three_unknown, false},
        {"an id cut short", MarksBytes().head().int4(1).int2(1).int2(4).bytes() + "ab", false},
    };
    for (const Case& c : cases) {
        FolderMarks marks;
        marks.set_scanned(kInboxFolder, ids({"stale"}));
        // c.what names the case when an expectation fails.
        EXPECT_EQ(marks.read(marks_buffer_of(c.bytes)), c.reads) << c.what;
        for (int folder = 0; folder < kSmsFolderCount; ++folder) {
            EXPECT_FALSE(marks.folder(folder).known()) << c.what << ", folder " << folder;
        }
    }
}

// Runs the SmsDevice set-up first, then creates the host directory that save writes into.
class FolderMarksFileTest : public SmsDevice {
protected:
    void SetUp() override {
        SmsDevice::SetUp();
        std::filesystem::create_directories(device.host(kMarksFile).parent_path());
    }
};

// save creates the file with owner read and write only. A load with the same seal gives equal
// marks. remove succeeds both when the file exists and when nothing is left. After removal, load
// fails and leaves the folder unknown.
TEST_F(FolderMarksFileTest, SavedLoadedAndRemoved) {
    const std::string cache_bytes = "the bytes of a cache";
    const CacheSeal cache = CacheSeal::of(cache_bytes.data(), cache_bytes.size());
    FolderMarks marks;
    marks.set_scanned(kSentItemsFolder, ids({"one", "two"}));
    marks.set_cache(cache);
    ASSERT_TRUE(marks.save());
    // Masking with perms::all compares only the permission bits.
    EXPECT_EQ(std::filesystem::status(device.host(kMarksFile)).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    FolderMarks loaded;
    ASSERT_TRUE(loaded.load(cache));
    EXPECT_TRUE(loaded == marks);
    ASSERT_TRUE(FolderMarks::remove());
    EXPECT_FALSE(std::filesystem::exists(device.host(kMarksFile)));
    EXPECT_TRUE(FolderMarks::remove()) << "nothing to remove is no failure";
    EXPECT_FALSE(loaded.load(cache));
    EXPECT_FALSE(loaded.folder(kSentItemsFolder).known());
}

// Marks beside a cache they do not describe are not trusted, however alike
// the two caches are.
TEST_F(FolderMarksFileTest, MarksOfAnotherCacheAreNotTrusted) {
    const std::string cache_bytes = "the bytes of a cache";
    std::string same_size = cache_bytes;
    same_size[3] = 'B';
    // Three seals that differ from the saved one: a cache one byte shorter, a cache of the same
    // size with one byte changed, and a default seal. Each must make load fail.
    const CacheSeal others[] = {
        CacheSeal::of(cache_bytes.data(), cache_bytes.size() - 1),
        CacheSeal::of(same_size.data(), same_size.size()),
        CacheSeal{},
    };
    FolderMarks marks;
    marks.set_scanned(kInboxFolder, ids({"one"}));
    marks.set_cache(CacheSeal::of(cache_bytes.data(), cache_bytes.size()));
    ASSERT_TRUE(marks.save());
    for (const CacheSeal& other : others) {
        FolderMarks loaded;
        // The seal's size tells which of the three cases failed.
        EXPECT_FALSE(loaded.load(other)) << other.size;
        EXPECT_FALSE(loaded.folder(kInboxFolder).known()) << other.size;
    }
}

}  // namespace

}  // namespace pellow
