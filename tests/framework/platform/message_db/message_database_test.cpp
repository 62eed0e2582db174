#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceLayout.h"
#include "framework/platform/message_db/MessageDatabase.h"
#include "framework/platform/registry/RegistryStore.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDevice.h"

using platform::FolderKind;
using platform::MessageDatabase;
using platform::MessageRow;

namespace {

// A device and its message database, with helpers to fill the SMS folders.
class MessageDatabaseTest : public ::testing::Test {
protected:
    MessageDatabase& db() { return *MessageDatabase::current(); }
    int64_t folder(FolderKind kind) { return db().sms_folder(kind).value(); }

    int64_t add(FolderKind kind, uint32_t flags = 0, const char16_t* text = u"hello") {
        MessageRow row;
        row.folder = folder(kind);
        row.flags = flags;
        row.subject = text;
        row.sender_address = u"+15550100";
        return db().add_message(row).value();
    }
    std::vector<int64_t> ids(FolderKind kind) {
        std::vector<int64_t> out;
        EXPECT_TRUE(db().message_ids(folder(kind), 0, 1 << 20, out));
        return out;
    }
    // The folder's unread incoming messages, in id order.
    std::vector<int64_t> unread_ids(int64_t in) {
        std::vector<int64_t> out = db().unread_ids(in).value_or(std::vector<int64_t>{-1});
        std::sort(out.begin(), out.end());
        return out;
    }
    // The registry's unread count; -1 when it is missing.
    int64_t published_count() {
        platform::RegValue value;
        if (!platform::RegistryStore::current()->get(MessageDatabase::kUnreadKey,
                                                     MessageDatabase::kUnreadValue, value) ||
            value.data.size() != 4) {
            return -1;
        }
        return value.data[0] | value.data[1] << 8 | value.data[2] << 16 | value.data[3] << 24;
    }

    TempDevice device_;
};

}  // namespace

TEST_F(MessageDatabaseTest, NewDatabaseHasTheTwoStoresWithTheirFolders) {
    const auto stores = db().stores();
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[0].name, u"ActiveSync");
    EXPECT_EQ(stores[1].name, u"SMS");
    for (const auto kind : {FolderKind::Root, FolderKind::Inbox, FolderKind::SentItems,
                            FolderKind::Drafts, FolderKind::Outbox}) {
        const auto sms = db().find_folder(stores[1].id, kind);
        const auto other = db().find_folder(stores[0].id, kind);
        ASSERT_TRUE(sms && other);
        EXPECT_NE(*sms, *other);
        EXPECT_EQ(db().folder(*sms)->store, stores[1].id);
    }
    EXPECT_EQ(db().folder(folder(FolderKind::SentItems))->name, u"Sent Items");
}

TEST_F(MessageDatabaseTest, FilesArePrivate) {
    add(FolderKind::Inbox);
    for (const char* name : {"messages.db", "messages.db-wal", "messages.db-shm"}) {
        struct stat info;
        ASSERT_EQ(stat((device_.root() / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(MessageDatabaseTest, IdsSurviveReopeningAndAreNeverReused) {
    const int64_t a = add(FolderKind::Inbox);
    const int64_t b = add(FolderKind::Inbox);
    const int64_t c = add(FolderKind::Inbox);
    ASSERT_TRUE(db().delete_message(c));
    // Switching to the same device again reopens the database.
    platform::Device::set_current(device_.root());
    EXPECT_EQ(ids(FolderKind::Inbox), (std::vector<int64_t>{a, b}));
    EXPECT_EQ(db().message(b)->subject, u"hello");
    const int64_t d = add(FolderKind::Inbox);
    EXPECT_GT(d, c);
    EXPECT_FALSE(db().message(c));
    EXPECT_FALSE(db().delete_message(c));
}

TEST_F(MessageDatabaseTest, FolderOrderIsTheOrderMessagesCameIn) {
    const int64_t a = add(FolderKind::Inbox);
    const int64_t b = add(FolderKind::Inbox);
    const int64_t c = add(FolderKind::Inbox);
    ASSERT_TRUE(db().move_message(a, folder(FolderKind::SentItems)));
    EXPECT_EQ(ids(FolderKind::Inbox), (std::vector<int64_t>{b, c}));
    ASSERT_TRUE(db().move_message(a, folder(FolderKind::Inbox)));
    EXPECT_EQ(ids(FolderKind::Inbox), (std::vector<int64_t>{b, c, a}));
    // Changing a message keeps its place.
    auto row = db().message(b).value();
    row.flags |= platform::kMessageRead;
    ASSERT_TRUE(db().update_message(row));
    EXPECT_EQ(ids(FolderKind::Inbox), (std::vector<int64_t>{b, c, a}));
}

// A folder's count is kept by the database, so it follows every writer,
// also one that writes the rows itself, and a database made before the
// counts were kept is counted once when it is opened.
TEST_F(MessageDatabaseTest, FolderCountsFollowEveryWriter) {
    const int64_t inbox = folder(FolderKind::Inbox);
    const int64_t sent = folder(FolderKind::SentItems);
    const int64_t a = add(FolderKind::Inbox);
    const int64_t b = add(FolderKind::Inbox);
    add(FolderKind::Inbox);
    ASSERT_TRUE(db().move_message(a, sent));
    ASSERT_TRUE(db().delete_message(b));
    EXPECT_EQ(db().message_count(inbox), 1);
    EXPECT_EQ(db().message_count(sent), 1);
    EXPECT_EQ(db().message_count(folder(FolderKind::Drafts)), 0);

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(MessageDatabase::current_file().c_str(), &raw), SQLITE_OK);
    sqlite3_busy_timeout(raw, 5000);
    const auto run = [raw](const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    const auto insert = [inbox](int position) {
        return "INSERT INTO messages (folder, position, flags, subject, modification_time,"
               " message_class, report_requested, status, sms_unicode, submitted) VALUES (" +
               std::to_string(inbox) + ", " + std::to_string(position) +
               ", 0, 'raw', 0, 'IPM.SMStext', 0, 0, 0, 0)";
    };
    run(insert(100));
    EXPECT_EQ(db().message_count(inbox), 2);

    // As a database of before the counts: no triggers, no sizes, version 1.
    run("DROP TRIGGER folder_size_insert; DROP TRIGGER folder_size_delete;"
        " DROP TRIGGER folder_size_move; DROP TABLE folder_sizes; PRAGMA user_version = 1");
    run(insert(101));
    sqlite3_close(raw);
    auto reopened = MessageDatabase::open(MessageDatabase::current_file());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->message_count(inbox), 3);
    EXPECT_EQ(reopened->message_count(sent), 1);
    ASSERT_TRUE(reopened->delete_message(a));
    EXPECT_EQ(reopened->message_count(sent), 0);
}

TEST_F(MessageDatabaseTest, RecipientsKeepTheirOrderAndMissingParts) {
    const int64_t id = add(FolderKind::Outbox, platform::kMessageFromMe);
    const std::vector<platform::RecipientRow> recipients = {{1, u"SMS", u"Zed", u"+15550199"},
                                                            {1, u"SMS", std::nullopt, u"+15550100"},
                                                            {1, u"SMS", u"Amy", std::nullopt}};
    ASSERT_TRUE(db().set_recipients(id, recipients));
    const auto read = db().recipients(id).value();
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].name, u"Zed");
    EXPECT_FALSE(read[1].name);
    EXPECT_EQ(read[1].address, u"+15550100");
    EXPECT_FALSE(read[2].address);
    EXPECT_FALSE(db().set_recipients(id + 100, recipients));
}

// Windows of ids read one after another must give exactly the ids a fresh
// positional read gives, also when the folder changed between two windows
// (through this connection or another one).
TEST_F(MessageDatabaseTest, WindowsMatchPositionalReadsAcrossChanges) {
    std::vector<int64_t> all;
    for (int i = 0; i < 25; ++i) {
        all.push_back(add(FolderKind::Inbox));
    }
    const int64_t inbox = folder(FolderKind::Inbox);
    std::vector<int64_t> window, joined;
    for (int64_t start = 0; start < 25; start += 10) {
        ASSERT_TRUE(db().message_ids(inbox, start, 10, window));
        joined.insert(joined.end(), window.begin(), window.end());
    }
    EXPECT_EQ(joined, all);
    // Windows in the later half are counted from the folder's end; each
    // still gives what a positional read gives, also one that continues
    // another.
    struct Window {
        int64_t start, count;
    };
    for (const Window w : {Window{15, 5}, Window{20, 5}, Window{21, 1000}, Window{24, 1},
                           Window{25, 3}, Window{12, 1}, Window{13, 12}, Window{18, 2}}) {
        ASSERT_TRUE(db().message_ids(inbox, w.start, w.count, window));
        const auto end = all.begin() + std::min<int64_t>(w.start + w.count, 25);
        EXPECT_EQ(window, std::vector<int64_t>(all.begin() + std::min<int64_t>(w.start, 25), end))
            << w.start << " + " << w.count;
    }

    // The row right after a window, after a row before it went away.
    ASSERT_TRUE(db().message_ids(inbox, 0, 10, window));
    ASSERT_TRUE(db().delete_message(all[3]));
    ASSERT_TRUE(db().message_ids(inbox, 10, 1, window));
    EXPECT_EQ(window, std::vector<int64_t>{all[11]});

    // The same through another connection.
    ASSERT_TRUE(db().message_ids(inbox, 0, 10, window));
    {
        auto other = MessageDatabase::open(MessageDatabase::current_file());
        ASSERT_TRUE(other && other->delete_message(all[4]));
    }
    ASSERT_TRUE(db().message_ids(inbox, 10, 1, window));
    EXPECT_EQ(window, std::vector<int64_t>{all[12]});

    // Past the end: nothing, and no failure.
    ASSERT_TRUE(db().message_ids(inbox, 100, 10, window));
    EXPECT_TRUE(window.empty());
}

TEST_F(MessageDatabaseTest, UnreadCountFollowsTheSmsInbox) {
    EXPECT_EQ(published_count(), -1);
    const int64_t first = add(FolderKind::Inbox);
    EXPECT_EQ(published_count(), 1);
    add(FolderKind::Inbox, platform::kMessageRead);
    add(FolderKind::Inbox, platform::kMessageFromMe);
    add(FolderKind::SentItems);
    const int64_t other_store = [&] {
        MessageRow row;
        row.folder = *db().find_folder(db().stores()[0].id, FolderKind::Inbox);
        return db().add_message(row).value();
    }();
    EXPECT_EQ(published_count(), 1);
    const int64_t second = add(FolderKind::Inbox);
    EXPECT_EQ(published_count(), 2);

    auto row = db().message(first).value();
    row.flags |= platform::kMessageRead;
    ASSERT_TRUE(db().update_message(row));
    EXPECT_EQ(published_count(), 1);
    ASSERT_TRUE(db().move_message(second, folder(FolderKind::Drafts)));
    EXPECT_EQ(published_count(), 0);
    ASSERT_TRUE(db().move_message(second, folder(FolderKind::Inbox)));
    EXPECT_EQ(published_count(), 1);
    ASSERT_TRUE(db().delete_message(second));
    EXPECT_EQ(published_count(), 0);
    ASSERT_TRUE(db().delete_message(other_store));
    EXPECT_EQ(published_count(), 0);
}

// A writer killed after storing an unread message and before counting it
// leaves the count one short; whatever the next writer does, also a change
// that fails or one that leaves the count as it was, sets it right.
TEST_F(MessageDatabaseTest, TheNextWriterCorrectsACountAKilledWriterLeftShort) {
    struct NextWriter {
        const char* what;
        std::function<bool(MessageDatabase&, int64_t read, int64_t sent)> write;
        int64_t count;
    };
    const std::vector<NextWriter> writers = {
        {"a message arrives",
         [&](MessageDatabase&, int64_t, int64_t) { return add(FolderKind::Inbox) > 0; }, 3},
        {"a message is marked unread",
         [](MessageDatabase& db, int64_t read, int64_t) {
             auto row = db.message(read).value();
             row.flags &= ~platform::kMessageRead;
             return db.update_message(row);
         },
         3},
        {"a message is moved",
         [&](MessageDatabase& db, int64_t read, int64_t) {
             return db.move_message(read, folder(FolderKind::Drafts));
         },
         2},
        {"a message is deleted",
         [](MessageDatabase& db, int64_t read, int64_t) { return db.delete_message(read); }, 2},
        {"read flags are set",
         [&](MessageDatabase& db, int64_t read, int64_t) {
             return db.set_read_flags(folder(FolderKind::Inbox), {read}, true).has_value();
         },
         2},
        {"recipients are set",
         [](MessageDatabase& db, int64_t, int64_t sent) {
             return db.set_recipients(sent, {{1, u"SMS", u"Bob", u"+15550102"}});
         },
         2},
        {"a change fails",
         [](MessageDatabase& db, int64_t read, int64_t) { return !db.delete_message(read + 1000); },
         2},
    };
    for (const NextWriter& next : writers) {
        SCOPED_TRACE(next.what);
        TempDevice device;
        add(FolderKind::Inbox);
        const int64_t read = add(FolderKind::Inbox, platform::kMessageRead);
        const int64_t sent = add(FolderKind::SentItems, platform::kMessageFromMe);
        MessageRow arriving;
        arriving.folder = folder(FolderKind::Inbox);
        arriving.sender_address = u"+15550101";
        ASSERT_TRUE(add_message_and_die_before_counting(arriving));
        ASSERT_EQ(db().unread_count(), 2u);
        ASSERT_EQ(published_count(), 1);

        ASSERT_TRUE(next.write(db(), read, sent));
        EXPECT_EQ(db().unread_count(), static_cast<uint32_t>(next.count));
        EXPECT_EQ(published_count(), next.count);
    }
    platform::Device::set_current(device_.root());
}

TEST_F(MessageDatabaseTest, APointerKeptAcrossAFailedReopenFailsQuietly) {
    MessageDatabase* kept = MessageDatabase::current();
    const int64_t inbox = folder(FolderKind::Inbox);
    const int64_t id = add(FolderKind::Inbox);
    // A device whose database cannot be opened: messages.db is a folder.
    TempDevice broken;
    std::filesystem::create_directory(broken.root() / "messages.db");
    platform::Device::set_current(broken.root());
    EXPECT_EQ(MessageDatabase::current(), nullptr);
    EXPECT_TRUE(kept->stores().empty());
    EXPECT_FALSE(kept->message(id));
    EXPECT_FALSE(kept->message_count(inbox));
    std::vector<int64_t> ids;
    EXPECT_FALSE(kept->message_ids(inbox, 0, 10, ids));
    platform::Device::set_current(device_.root());
    ASSERT_EQ(MessageDatabase::current(), kept);
    EXPECT_TRUE(kept->message(id));
}

// One write for many messages: only the folder's own messages change, a
// message already as asked keeps its modification time, and the published
// count is the true one afterwards, both ways.
TEST_F(MessageDatabaseTest, GroupedReadFlagsChangeTheFolderAndPublishTheTrueCount) {
    const int64_t unread = add(FolderKind::Inbox);
    const int64_t read = add(FolderKind::Inbox, platform::kMessageRead);
    const int64_t sent = add(FolderKind::SentItems);
    const int64_t untouched = add(FolderKind::Inbox);
    const int64_t read_time = db().message(read)->modification_time;
    const int64_t inbox = folder(FolderKind::Inbox);
    EXPECT_EQ(published_count(), 2);

    const auto set = db().set_read_flags(inbox, {unread, read, sent, untouched + 100}, true);
    ASSERT_TRUE(set);
    EXPECT_EQ(*set, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(db().message(unread)->flags, platform::kMessageRead);
    EXPECT_EQ(db().message(read)->modification_time, read_time);
    EXPECT_EQ(db().message(sent)->flags, 0u);
    EXPECT_EQ(db().message(untouched)->flags, 0u);
    EXPECT_EQ(published_count(), 1);
    EXPECT_EQ(db().unread_count(), 1u);
    EXPECT_EQ(unread_ids(inbox), (std::vector<int64_t>{untouched}));

    const auto cleared = db().set_read_flags(inbox, {unread, read}, false);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(*cleared, (std::vector<bool>{true, true}));
    EXPECT_EQ(published_count(), 3);
    EXPECT_EQ(db().unread_count(), 3u);
    EXPECT_EQ(unread_ids(inbox), (std::vector<int64_t>{unread, read, untouched}));
    // A message of this phone's own is never unread for its user.
    const int64_t own = add(FolderKind::Inbox, platform::kMessageFromMe);
    EXPECT_EQ(unread_ids(inbox), (std::vector<int64_t>{unread, read, untouched}));
    EXPECT_EQ(unread_ids(folder(FolderKind::SentItems)), (std::vector<int64_t>{sent}));
    EXPECT_TRUE(db().delete_message(own));
}

// Reads in a run share one snapshot: another connection's change shows only
// after the run, while the run's own writes still work and show at once.
TEST_F(MessageDatabaseTest, ARunOfReadsSeesOneSnapshotAndItsOwnWrites) {
    const int64_t id = add(FolderKind::Inbox, 0, u"old");
    auto other = MessageDatabase::open(MessageDatabase::current_file());
    ASSERT_TRUE(other);
    db().begin_reads();
    EXPECT_EQ(db().message(id)->subject, u"old");
    auto row = other->message(id).value();
    row.subject = u"theirs";
    ASSERT_TRUE(other->update_message(row));
    EXPECT_EQ(db().message(id)->subject, u"old");
    std::vector<int64_t> window;
    EXPECT_TRUE(db().message_ids(folder(FolderKind::Inbox), 0, 10, window));

    row.subject = u"mine";
    ASSERT_TRUE(db().update_message(row));
    EXPECT_EQ(db().message(id)->subject, u"mine");
    db().end_reads();
    EXPECT_EQ(db().message(id)->subject, u"mine");
    row.subject = u"later";
    ASSERT_TRUE(other->update_message(row));
    EXPECT_EQ(db().message(id)->subject, u"later");
}

// A full disk is no damaged database: the messages are read as they are,
// a change fails and changes nothing, and once the disk has room again the
// next change is made. A database that cannot be opened at all for want of
// room is said to be so.
TEST_F(MessageDatabaseTest, OnAFullDiskTheMessagesAreReadAndChangesWaitForRoom) {
    if (!run_on_small_disk("MessageDatabaseTest.OnAFullDiskWork", device_.root() / "small",
                           1 << 20)) {
        GTEST_SKIP() << kNoSmallDisk;
    }
}

// The work of the test above, on its small disk.
TEST_F(MessageDatabaseTest, OnAFullDiskWork) {
    if (!on_small_disk_run()) {
        GTEST_SKIP() << "run by OnAFullDiskTheMessagesAreReadAndChangesWaitForRoom";
    }
    const std::optional<std::filesystem::path> disk = enter_small_disk();
    if (!disk) {
        GTEST_SKIP() << kNoSmallDisk;
    }
    std::string error;
    const std::filesystem::path phone = *disk / "phone";
    const std::filesystem::path fresh = *disk / "fresh";
    ASSERT_TRUE(platform::create_device_layout(phone, error)) << error;
    ASSERT_TRUE(platform::create_device_layout(fresh, error)) << error;
    platform::Device::set_current(phone);
    const int64_t first = add(FolderKind::Inbox);
    add(FolderKind::Inbox);
    add(FolderKind::SentItems, platform::kMessageFromMe);
    // The phone's database closes as the process turns to another device.
    platform::Device::set_current(device_.root());
    ASSERT_NE(MessageDatabase::current(), nullptr);
    ASSERT_TRUE(fill_disk(*disk));

    platform::Device::set_current(phone);
    ASSERT_NE(MessageDatabase::current(), nullptr);
    EXPECT_EQ(MessageDatabase::current_access(), platform::DatabaseAccess::read_only);
    EXPECT_EQ(ids(FolderKind::Inbox).size(), 2u);
    EXPECT_EQ(db().unread_count(), 2u);
    const auto read = db().messages(std::vector<int64_t>{first});
    ASSERT_TRUE(read && read->size() == 1 && (*read)[0]);
    EXPECT_EQ((*read)[0]->row.subject, u"hello");
    EXPECT_FALSE(db().set_read_flags(folder(FolderKind::Inbox), {first}, true));
    MessageRow row;
    row.folder = folder(FolderKind::Inbox);
    EXPECT_FALSE(db().add_message(row));
    EXPECT_TRUE(db().lacks_room());
    EXPECT_EQ(db().unread_count(), 2u);
    EXPECT_EQ(ids(FolderKind::Inbox).size(), 2u);

    std::filesystem::remove(*disk / "filler");
    EXPECT_TRUE(db().set_read_flags(folder(FolderKind::Inbox), {first}, true));
    EXPECT_EQ(db().access(), platform::DatabaseAccess::read_write);
    EXPECT_FALSE(db().lacks_room());
    EXPECT_EQ(db().unread_count(), 1u);

    // Open for writing when the disk fills up again.
    ASSERT_TRUE(fill_disk(*disk));
    EXPECT_FALSE(db().add_message(row));
    EXPECT_TRUE(db().lacks_room());
    EXPECT_EQ(ids(FolderKind::Inbox).size(), 2u);
    EXPECT_EQ(db().unread_count(), 1u);

    ASSERT_TRUE(fill_disk(*disk));
    platform::Device::set_current(fresh);
    EXPECT_EQ(MessageDatabase::current(), nullptr);
    EXPECT_EQ(MessageDatabase::current_access(), platform::DatabaseAccess::disk_full);
    platform::Device::set_current(device_.root());
}
