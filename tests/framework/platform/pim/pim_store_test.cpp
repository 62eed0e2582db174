/*
 * Exercises PimStore, the store that PimStore::current() returns for the device each test's
 * TempDevice provides. Items are added to a folder and get an oid, and their properties are read
 * and changed as PimValue lists keyed by property id. A value flagged kPropertyNotFound marks a
 * property that is absent on read, or that should be cleared on change. The tests cover batched
 * reads, 64-bit numbers, oid allocation across connections, the change log, folder scans and
 * positions, photo bytes, file modes, and the store following the process to a new device.
 */
#include "framework/platform/pim/PimStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "framework/platform/device/Device.h"
#include "tests/support/PimItems.h"
#include "tests/support/TempDevice.h"

using platform::PimChange;
using platform::PimChangeKind;
using platform::PimStore;
using platform::PimValue;

namespace {

// Short local names for the property ids the tests below use.
constexpr uint32_t kFirstName = platform::kContactFirstName;
constexpr uint32_t kLastName = platform::kContactLastName;
constexpr uint32_t kMobile = platform::kContactMobileTel;
constexpr uint32_t kSubject = platform::kEventSubject;
constexpr uint32_t kStart = platform::kEventStartTime;
constexpr uint32_t kAllDay = platform::kEventAllDay;

class PimStoreTest : public ::testing::Test {
protected:
    PimStore& store() { return *PimStore::current(); }
    // The leading :: calls the global helper from PimItems.h rather than recursing into this
    // member; the new contact has only a first name.
    static uint32_t add_contact(const char16_t* first) {
        return ::add_contact({pim_text(kFirstName, first)});
    }

    // Constructed before each test body; tests that open a second connection or inspect files find
    // the database through device_.root().
    TempDevice device_;
};

}  // namespace

TEST_F(PimStoreTest, BatchedReadFlagsWhatTheItemLacks) {
    const PimValue values[] = {pim_text(kFirstName, u"Anna"), pim_text(kMobile, u"+49 1")};
    const uint32_t oid = store().add(platform::kContactsFolder, values);
    ASSERT_NE(oid, 0u);
    // The last name is empty and 0x12340013 is no property of the store.
    const uint32_t ids[] = {platform::kOidProperty, kFirstName, kLastName, 0x12340013, kMobile};
    std::vector<PimValue> read;
    ASSERT_TRUE(store().read(oid, ids, read));
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].number, oid);
    EXPECT_EQ(read[1].text, u"Anna");
    // An empty property and an unknown id both come back flagged kPropertyNotFound, yet the read
    // as a whole still succeeds.
    EXPECT_EQ(read[2].flags, platform::kPropertyNotFound);
    EXPECT_EQ(read[3].flags, platform::kPropertyNotFound);
    EXPECT_EQ(read[4].text, u"+49 1");
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].id, ids[i]);
    }
    // No item has the oid oid + 1, so the read fails.
    EXPECT_FALSE(store().read(oid + 1, ids, read));
}

TEST_F(PimStoreTest, NumbersAndFileTimesKeepTheirWidth) {
    // Far beyond 2^32 (about 4.3e9), so the value only comes back equal if the number is stored at
    // full 64-bit width.
    const int64_t file_time = 133'000'000'000'000'000;
    const PimValue values[] = {pim_text(kSubject, u"Dentist"), pim_number(kStart, file_time),
                               pim_number(kAllDay, 1)};
    const uint32_t oid = store().add(platform::kCalendarFolder, values);
    const uint32_t ids[] = {kStart, kAllDay, kSubject};
    std::vector<PimValue> read;
    ASSERT_TRUE(store().read(oid, ids, read));
    EXPECT_EQ(read[0].number, file_time);
    EXPECT_EQ(read[1].number, 1);
    EXPECT_EQ(read[2].text, u"Dentist");
    EXPECT_EQ(store().folder_of(oid), platform::kCalendarFolder);
}

TEST_F(PimStoreTest, OidsAreNeverGivenOutTwice) {
    const uint32_t first = add_contact(u"A");
    // An empty value list still creates an item and yields an oid.
    const uint32_t appointment = store().add(platform::kCalendarFolder, {});
    const uint32_t last = add_contact(u"B");
    // Oids rise in the order items are added, across both folders, so they come from one shared
    // counter.
    EXPECT_LT(first, appointment);
    EXPECT_LT(appointment, last);
    ASSERT_TRUE(store().remove(last));
    ASSERT_TRUE(store().remove(appointment));
    // Not even by another connection, after the highest one went.
    auto other = PimStore::open(PimStore::file_in(device_.root()));
    ASSERT_TRUE(other);
    const uint32_t next = other->add(platform::kContactsFolder, {});
    EXPECT_GT(next, last);
    // folder_of returns 0 for an oid whose item was removed.
    EXPECT_EQ(store().folder_of(last), 0u);
}

TEST_F(PimStoreTest, EveryWriteLogsItsChange) {
    // changes_after(start) returns only entries written after this position.
    const int64_t start = store().log_position();
    const uint32_t oid = add_contact(u"Anna");
    const PimValue change[] = {pim_text(kFirstName, u"Anne"),
                               PimValue{kMobile, platform::kPropertyNotFound, 0, {}}};
    ASSERT_TRUE(store().change(oid, change));
    ASSERT_TRUE(store().set_photo(oid, {1, 2, 3}));
    ASSERT_TRUE(store().remove(oid));
    // Writes to an item that is gone change nothing and log nothing.
    EXPECT_FALSE(store().change(oid, change));
    EXPECT_FALSE(store().remove(oid));
    const std::vector<PimChange> log = store().changes_after(start);
    // Four entries come from add, change, set_photo (also logged as Changed) and remove; the two
    // failed writes after removal add none.
    ASSERT_EQ(log.size(), 4u);
    const PimChangeKind kinds[] = {PimChangeKind::Created, PimChangeKind::Changed,
                                   PimChangeKind::Changed, PimChangeKind::Deleted};
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].kind, kinds[i]);
        EXPECT_EQ(log[i].oid, oid);
        // Even the Deleted entry still names the folder the item was in.
        EXPECT_EQ(log[i].folder, platform::kContactsFolder);
    }
    // log_position advances to the position of the newest entry.
    EXPECT_EQ(store().log_position(), log.back().position);
}

TEST_F(PimStoreTest, ChangeClearsAndSetsColumns) {
    const PimValue values[] = {pim_text(kFirstName, u"Anna"), pim_text(kMobile, u"1")};
    const uint32_t oid = store().add(platform::kContactsFolder, values);
    const PimValue change[] = {PimValue{kMobile, platform::kPropertyNotFound, 0, {}},
                               pim_text(kLastName, u"Berg")};
    ASSERT_TRUE(store().change(oid, change));
    const uint32_t ids[] = {kFirstName, kLastName, kMobile};
    std::vector<PimValue> read;
    ASSERT_TRUE(store().read(oid, ids, read));
    // A property that the change does not name keeps its value.
    EXPECT_EQ(read[0].text, u"Anna");
    EXPECT_EQ(read[1].text, u"Berg");
    EXPECT_EQ(read[2].flags, platform::kPropertyNotFound);
}

TEST_F(PimStoreTest, ScanWalksOneFolderInOidOrder) {
    const uint32_t a = add_contact(u"A");
    store().add(platform::kCalendarFolder, {});
    const uint32_t b = add_contact(u"B");
    const uint32_t ids[] = {platform::kOidProperty, kFirstName};
    size_t count = 0;
    std::vector<std::pair<size_t, int64_t>> seen;
    // scan first reports the folder's item count, then calls the row callback for each item with a
    // 0-based index and values ordered like ids; here the callback returns true every time.
    ASSERT_TRUE(store().scan(
        platform::kContactsFolder, ids, [&](size_t n) { count = n; },
        [&](size_t index, const std::vector<PimValue>& values) {
            seen.emplace_back(index, values[0].number);
            return true;
        }));
    // The calendar item between a and b is not counted.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(store().count(platform::kContactsFolder), 2u);
    const std::vector<std::pair<size_t, int64_t>> expected = {{0, a}, {1, b}};
    EXPECT_EQ(seen, expected);
    // item_oid counts positions from 1, so positions 1 and 2 give a and b while 0 and 3 give 0.
    // scan's index, by contrast, starts at 0.
    EXPECT_EQ(store().item_oid(platform::kContactsFolder, 1), a);
    EXPECT_EQ(store().item_oid(platform::kContactsFolder, 2), b);
    EXPECT_EQ(store().item_oid(platform::kContactsFolder, 3), 0u);
    EXPECT_EQ(store().item_oid(platform::kContactsFolder, 0), 0u);
}

TEST_F(PimStoreTest, PhotoIsKeptAsBytes) {
    const uint32_t oid = add_contact(u"A");
    std::vector<uint8_t> photo;
    // A new contact has no photo, so read_photo reports false.
    EXPECT_FALSE(store().read_photo(oid, photo));
    // The bytes include a zero and 0xFF, so they only match if the photo round-trips as raw bytes
    // rather than text.
    const std::vector<uint8_t> bytes = {0x89, 0, 'P', 0xFF};
    ASSERT_TRUE(store().set_photo(oid, bytes));
    ASSERT_TRUE(store().read_photo(oid, photo));
    EXPECT_EQ(photo, bytes);
    // Setting an empty photo removes it, and read_photo reports false again.
    ASSERT_TRUE(store().set_photo(oid, {}));
    EXPECT_FALSE(store().read_photo(oid, photo));
}

TEST_F(PimStoreTest, FilesArePrivate) {
    add_contact(u"A");
    // Covers the database file and its -wal and -shm companions, each of which must exist after a
    // write.
    for (const char* name : {"pim.db", "pim.db-wal", "pim.db-shm"}) {
        struct stat info;
        ASSERT_EQ(stat((device_.root() / name).c_str(), &info), 0) << name;
        // Only the permission bits are compared, and 0600 allows read and write for the owner
        // alone.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(PimStoreTest, FollowsTheProcessToAnotherDevice) {
    add_contact(u"A");
    PimStore* before = PimStore::current();
    // Creating another TempDevice moves the process to a new device. current() keeps returning the
    // same object, but that object now reads the new, empty store.
    TempDevice other;
    EXPECT_EQ(PimStore::current(), before);
    EXPECT_EQ(PimStore::current()->count(platform::kContactsFolder), 0u);
}
