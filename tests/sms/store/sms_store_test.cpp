/*
 * Tests SmsStore against the messages database set up by the SmsDevice fixture. The tests cover
 * reading a single message and a batch, setting the read flag, deleting, sending through the
 * Outbox, counting folders, listing ids in windows of rows, and choosing which store to use.
 * Fixture helpers such as receive, sent, database, folder, entry_id and take_log add rows and
 * collect the log, and many tests compare the exact log text, so its wording is part of the
 * behaviour checked. Some tests open messages.db directly with sqlite3 to add refusing triggers or
 * rename stores.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "sms/store/SmsStore.h"
#include "tests/sms/SmsDevice.h"

namespace pellow {

using platform::FolderKind;

namespace {

using SmsStoreTest = SmsDevice;

// 05:06:07 UTC is 08:06:07 on the device.
constexpr int64_t kLocalMarch4 = SmsDevice::kMarch4 + 3 * SmsDevice::kHour;

// An incoming message has its CRLF turned into LF and its time in device-local time
// (kLocalMarch4). It has no recipients, is unread and incoming, and is of the ordinary kind.
TEST_F(SmsStoreTest, ReadsAnIncomingMessage) {
    const int64_t row = receive(u"Amy", u"+7 912 345-67-89", u"Hi\r\nthere");
    SmsStore store;
    Message message;
    ASSERT_TRUE(store.read_sms(entry_id(row), message));
    EXPECT_EQ(ByteBuffer::compare(message.entry_id, entry_id(row)), 0);
    EXPECT_EQ(message.text, u"Hi\nthere");
    EXPECT_EQ(message.time, DateTime(kLocalMarch4));
    EXPECT_EQ(message.sender, (Party{u"Amy", u"+7 912 345-67-89"}));
    EXPECT_TRUE(message.recipients.empty());
    EXPECT_TRUE(message.is_unread());
    EXPECT_TRUE(message.is_incoming());
    EXPECT_EQ(message.report_kind, Message::kOrdinary);
}

// Recipients come back in the order they were stored, and peer is the first of them. With no
// recipients, peer is an empty Party.
TEST_F(SmsStoreTest, ReadsTheRecipientsOfASentMessage) {
    const int64_t two = sent({{u"Bob", u"+15550102"}, {u"", u"900"}}, u"Hello", kMarch4 + kHour);
    const int64_t none = sent({}, u"To nobody");
    SmsStore store;
    Message message;
    ASSERT_TRUE(store.read_sms(entry_id(two), message));
    EXPECT_EQ(message.recipients, (std::vector<Party>{{u"Bob", u"+15550102"}, {u"", u"900"}}));
    EXPECT_EQ(message.peer(), (Party{u"Bob", u"+15550102"}));
    // No delivery time: the last modification time.
    EXPECT_EQ(message.time, DateTime(kLocalMarch4 + kHour));
    EXPECT_FALSE(message.is_incoming());
    Message nobody;
    ASSERT_TRUE(store.read_sms(entry_id(none), nobody));
    EXPECT_TRUE(nobody.recipients.empty());
    EXPECT_EQ(nobody.peer(), Party{});
}

// Only the SMStext delivery and non-delivery report classes give a report kind. A DR class under
// another message type, as in REPORT.IPM.Note.DR, stays ordinary.
TEST_F(SmsStoreTest, ReportKindComesFromTheMessageClass) {
    struct Case {
        const char16_t* message_class;
        int32_t kind;
    };
    const Case cases[] = {{u"REPORT.IPM.SMStext.DR", Message::kDeliveryReport},
                          {u"REPORT.IPM.SMStext.NDR", Message::kNonDeliveryReport},
                          {u"IPM.SMStext", Message::kOrdinary},
                          {u"REPORT.IPM.Note.DR", Message::kOrdinary}};
    SmsStore store;
    for (const Case& c : cases) {
        // Each case adds a fresh row and overwrites its message class before reading it.
        auto row = database->message(receive(u"SMSC", u"SMSC", u"Delivered to +7 912 345-67-89"));
        row->message_class = c.message_class;
        ASSERT_TRUE(database->update_message(*row));
        Message message;
        ASSERT_TRUE(store.read_sms(entry_id(row->id), message));
        EXPECT_EQ(message.report_kind, c.kind) << std::u16string(c.message_class).size();
    }
}

// A row with no sender fails to read and logs two tag errors in that order. A deleted row logs the
// open failure followed by a line naming the method that failed.
TEST_F(SmsStoreTest, FailedReadsAreLogged) {
    platform::MessageRow row;
    row.folder = folder(FolderKind::Inbox);
    row.subject = u"no sender";
    const int64_t nameless = database->add_message(row).value();
    const int64_t gone = receive(u"Amy", u"1", u"x");
    ASSERT_TRUE(database->delete_message(gone));
    SmsStore store;
    take_log();
    Message message;
    EXPECT_FALSE(store.read_sms(entry_id(nameless), message));
    EXPECT_EQ(take_log(), u"error in get_time_tag 0x0E060040\nerror in get_text_tag 0x0C1A001F\n");
    EXPECT_FALSE(store.read_sms(entry_id(gone), message));
    EXPECT_EQ(take_log(), u"Unable to open the message\nNo message in read_sms\n");
    EXPECT_FALSE(store.set_sms_read(entry_id(gone), true));
    EXPECT_EQ(take_log(), u"Unable to open the message\nNo message in set_sms_read\n");
}

// Reading a folder's messages in one batch gives each message and log line
// that reading it alone does; a message the folder does not hold is not read.
TEST_F(SmsStoreTest, BatchedReadsMatchSingleReads) {
    // Received first and deleted after its id is put into inbox, so the batch is asked for a row
    // that no longer exists.
    const int64_t last_gone = receive(u"Amy", u"1", u"x");
    // Cyrillic and emoji text with CRLF, plus a second row that is already read, with no name and
    // empty text.
    std::vector<int64_t> inbox = {receive(u"Анна", u"+7 912 345-67-89", u"Привет\r\n😀"),
                                  receive(u"", u"900", u"", kMarch4, platform::kMessageRead)};
    // Like the nameless row in FailedReadsAreLogged, this one fails to read and logs tag errors.
    platform::MessageRow nameless;
    nameless.folder = folder(FolderKind::Inbox);
    nameless.subject = u"no sender";
    inbox.push_back(database->add_message(nameless).value());
    auto report = database->message(receive(u"SMSC", u"SMSC", u"Delivered"));
    report->message_class = u"REPORT.IPM.SMStext.DR";
    ASSERT_TRUE(database->update_message(*report));
    inbox.push_back(report->id);
    inbox.push_back(last_gone);
    ASSERT_TRUE(database->delete_message(last_gone));
    // A subject with a trailing CR, and three recipients, one with neither name nor address.
    platform::MessageRow to_many;
    to_many.folder = folder(FolderKind::SentItems);
    to_many.flags = platform::kMessageRead | platform::kMessageFromMe;
    to_many.subject = u"Hello\r";
    const std::vector<int64_t> sent_items = {
        sent({{u"Bob", u"+15550102"}, {u"", u"900"}}, u"Hello", kMarch4 + kHour), sent({}, u""),
        database
            ->add_message(to_many, {{1, u"SMS", u"Bob", u"1"},
                                    {1, u"SMS", std::nullopt, std::nullopt},
                                    {1, u"SMS", u"Cy", u"2"}})
            .value()};
    SmsStore store;
    // `held` are the folder's messages among those asked.
    const auto check = [&](int kind, const std::vector<int64_t>& held,
                           const std::vector<int64_t>& asked) {
        take_log();
        std::vector<Message> alone(asked.size());
        std::vector<bool> alone_read;
        std::u16string alone_log;
        for (size_t i = 0; i < asked.size(); ++i) {
            const bool holds = std::find(held.begin(), held.end(), asked[i]) != held.end();
            // Because && short-circuits, read_sms is not called for ids outside the folder, so
            // alone[i] stays default-constructed.
            alone_read.push_back(holds && store.read_sms(entry_id(asked[i]), alone[i]));
            alone_log +=
                holds ? take_log() : u"Unable to open the message\nNo message in read_sms\n";
        }
        std::vector<Message> batch(asked.size());
        for (size_t i = 0; i < asked.size(); ++i) {
            batch[i].entry_id = entry_id(asked[i]);
        }
        std::vector<bool> batch_read;
        // read_many fills in the batch messages in place and pushes one flag per message into
        // batch_read.
        store.read_many(kind, batch, batch_read);
        // The log is compared as one string, so read_many must log in the asked order.
        EXPECT_EQ(take_log(), alone_log);
        EXPECT_EQ(batch_read, alone_read);
        for (size_t i = 0; i < asked.size(); ++i) {
            SCOPED_TRACE(asked[i]);
            EXPECT_EQ(ByteBuffer::compare(batch[i].entry_id, entry_id(asked[i])), 0);
            EXPECT_EQ(batch[i].text, alone[i].text);
            EXPECT_EQ(batch[i].time, alone[i].time);
            EXPECT_EQ(batch[i].flags, alone[i].flags);
            EXPECT_EQ(batch[i].sender, alone[i].sender);
            EXPECT_EQ(batch[i].recipients, alone[i].recipients);
            EXPECT_EQ(batch[i].report_kind, alone[i].report_kind);
        }
    };
    check(kInboxFolder, inbox, inbox);
    check(kSentItemsFolder, sent_items, sent_items);
    // With a message of another folder and an id far from the others, which
    // the batch cannot read as one run of rows.
    const int64_t far = 1'000'000;
    std::vector<int64_t> asked = inbox;
    // Inserts a Sent Items id and the far id just after the first inbox id, so the asked ids are
    // not one run of rows.
    asked.insert(asked.begin() + 1, {sent_items[0], far});
    check(kInboxFolder, inbox, asked);
    asked = sent_items;
    asked.insert(asked.end(), {inbox[0], far});
    check(kSentItemsFolder, sent_items, asked);
    // Against the folder's order, with a message asked twice, and starting
    // with a message of another folder.
    asked.assign(inbox.rbegin(), inbox.rend());
    // After reversing inbox, inbox[1] is asked a second time at the end.
    asked.push_back(inbox[1]);
    check(kInboxFolder, inbox, asked);
    // Starts with an inbox id and asks sent_items[2] twice, around sent_items[0].
    asked = {inbox[0], sent_items[2], sent_items[0], sent_items[2]};
    check(kSentItemsFolder, sent_items, asked);
}

// set_sms_read writes only when the flag would change: a second true leaves modification_time
// untouched, and false clears flags to 0 and brings the unread count back to 1.
TEST_F(SmsStoreTest, SetsTheReadFlagOnlyWhenItDiffers) {
    const int64_t row = receive(u"Amy", u"1", u"x");
    SmsStore store;
    ASSERT_EQ(database->unread_count(), 1u);
    ASSERT_TRUE(store.set_sms_read(entry_id(row), true));
    EXPECT_EQ(database->message(row)->flags, platform::kMessageRead);
    EXPECT_EQ(database->unread_count(), 0u);
    // Already read: nothing is written, so the modification time stays.
    const int64_t written = database->message(row)->modification_time;
    EXPECT_TRUE(store.set_sms_read(entry_id(row), true));
    EXPECT_EQ(database->message(row)->modification_time, written);
    ASSERT_TRUE(store.set_sms_read(entry_id(row), false));
    EXPECT_EQ(database->message(row)->flags, 0u);
    EXPECT_EQ(database->unread_count(), 1u);
}

// delete_sms must name the folder that holds the message: Sent Items and the out-of-range index 7
// both fail with one "DeleteMessages failed" line each, and the message survives until
// kInboxFolder is given.
TEST_F(SmsStoreTest, DeletesOnlyFromTheFolderThatHoldsTheMessage) {
    const int64_t row = receive(u"Amy", u"1", u"x");
    SmsStore store;
    take_log();
    EXPECT_FALSE(store.delete_sms(kSentItemsFolder, entry_id(row)));
    EXPECT_FALSE(store.delete_sms(7, entry_id(row)));
    EXPECT_EQ(take_log(), u"DeleteMessages failed\nDeleteMessages failed\n");
    EXPECT_TRUE(store.delete_sms(kInboxFolder, entry_id(row)));
    EXPECT_FALSE(database->message(row));
}

// The registry value is never reset between cases, so "missing" must run first; "off" then
// overwrites the 1 written by "on". Only a stored 1 asks for a delivery report.
TEST_F(SmsStoreTest, SendsThroughTheOutbox) {
    struct Case {
        const char* what;
        bool set;
        uint32_t notify;
        bool report;
    };
    const Case cases[] = {
        {"missing", false, 0, false}, {"on", true, 1, true}, {"off", true, 0, false}};
    for (const Case& c : cases) {
        const WString settings = u"HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Inbox\\Settings";
        if (c.set) {
            ASSERT_TRUE(registry_write_dword(settings, u"SMSDeliveryNotify", c.notify));
        }
        SmsStore store;
        take_log();
        ASSERT_TRUE(store.send({{u"Bob", u"+15550102"}, {u"", u"900"}}, u"Привет")) << c.what;
        EXPECT_EQ(take_log(),
                  c.report ? u"delivery_notification:1\n" : u"delivery_notification:0\n");
        const int64_t outbox = folder(FolderKind::Outbox);
        std::vector<int64_t> ids;
        // Earlier cases' messages stay in the Outbox, so the test reads the last id in folder
        // order as the one this case sent.
        ASSERT_TRUE(database->message_ids(outbox, 0, 100, ids));
        const auto row = database->message(ids.back());
        EXPECT_EQ(row->subject, u"Привет");
        EXPECT_EQ(row->flags, 0x28u);
        EXPECT_EQ(row->status, 0x40000u);
        EXPECT_EQ(row->report_requested, c.report) << c.what;
        EXPECT_TRUE(row->sms_unicode);
        EXPECT_TRUE(row->submitted);
        // Both recipients are stored with type 1 and address type SMS, in the order given to send.
        const auto recipients = database->recipients(row->id).value();
        ASSERT_EQ(recipients.size(), 2u);
        for (const auto& recipient : recipients) {
            EXPECT_EQ(recipient.type, 1u);
            EXPECT_EQ(recipient.address_type, u"SMS");
        }
        EXPECT_EQ(recipients[0].name, u"Bob");
        EXPECT_EQ(recipients[0].address, u"+15550102");
        EXPECT_EQ(recipients[1].name, u"");
        EXPECT_EQ(recipients[1].address, u"900");
    }
}

// A message the store could not finish (its writes failing half-way, as on
// a full disk) is not left in the Outbox, blank or unsubmitted.
TEST_F(SmsStoreTest, ASendThatFailsHalfWayLeavesNoMessageBehind) {
    // Each refusal is a trigger that aborts one of send's writes: inserting recipients, setting a
    // non-empty subject, or setting submitted to 1. Whichever step fails, send returns false and
    // the Outbox must be empty.
    struct Case {
        const char* what;
        const char* refusal;
    };
    const Case cases[] = {
        {"the recipients",
         "CREATE TRIGGER refuse BEFORE INSERT ON recipients "
         "BEGIN SELECT RAISE(ABORT, 'no room'); END"},
        {"the text",
         "CREATE TRIGGER refuse BEFORE UPDATE ON messages WHEN NEW.subject <> '' "
         "BEGIN SELECT RAISE(ABORT, 'no room'); END"},
        {"the submission",
         "CREATE TRIGGER refuse BEFORE UPDATE ON messages WHEN NEW.submitted = 1 "
         "BEGIN SELECT RAISE(ABORT, 'no room'); END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite3* db = nullptr;
        // Opens the same database file the store uses, as a separate connection.
        ASSERT_EQ(sqlite3_open(platform::MessageDatabase::current_file().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, c.refusal, nullptr, nullptr, nullptr), SQLITE_OK);
        SmsStore store;
        EXPECT_FALSE(store.send({{u"Bob", u"+15550102"}}, u"Hello"));
        EXPECT_EQ(database->message_count(folder(FolderKind::Outbox)), 0);
        // Drops the trigger before the next case so that only one step is refused at a time.
        EXPECT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
}

// Folder indices run from 0 to 3; an index of 4 or -1 gives nullopt, not 0.
TEST_F(SmsStoreTest, CountsTheFourFolders) {
    receive(u"Amy", u"1", u"a");
    receive(u"Amy", u"1", u"b");
    sent({{u"Bob", u"2"}}, u"c");
    sent({{u"Bob", u"2"}}, u"d", kMarch4, FolderKind::Outbox);
    SmsStore store;
    EXPECT_EQ(store.get_length(kInboxFolder), 2);
    EXPECT_EQ(store.get_length(kSentItemsFolder), 1);
    EXPECT_EQ(store.get_length(kDraftsFolder), 0);
    EXPECT_EQ(store.get_length(kOutboxFolder), 1);
    EXPECT_EQ(store.get_length(4), std::nullopt);
    EXPECT_EQ(store.get_length(-1), std::nullopt);
}

// Ids come a thousand rows at a time: every row is read once, in folder
// order, across the windows and from any start.
TEST_F(SmsStoreTest, IdsComeFromWindowsOfAThousandRows) {
    // Five rows past one window, so the last five ids come from a second window.
    const int kCount = SmsFolderHolder::kWindowRows + 5;
    for (int i = 0; i < kCount; ++i) {
        receive(u"Amy", u"1", u"x");
    }
    std::vector<int64_t> rows;
    // The database's own folder order is the reference for every index.
    ASSERT_TRUE(database->message_ids(folder(FolderKind::Inbox), 0, kCount, rows));
    SmsStore store;
    ASSERT_EQ(store.get_length(kInboxFolder), kCount);
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(ByteBuffer::compare(store.get_id(kInboxFolder, i), entry_id(rows[i])), 0) << i;
    }
    // Backwards, and past the end.
    EXPECT_EQ(ByteBuffer::compare(store.get_id(kInboxFolder, 3), entry_id(rows[3])), 0);
    take_log();
    // Index kCount and index -1 both give an empty id, and the two calls together log one
    // "QueryRows failed" line.
    EXPECT_TRUE(store.get_id(kInboxFolder, kCount).empty());
    EXPECT_TRUE(store.get_id(kInboxFolder, -1).empty());
    EXPECT_EQ(take_log(), u"QueryRows failed\n");
}

// A window outlives changes to its folder; a scan starts with fresh windows.
TEST_F(SmsStoreTest, EveryScanReadsTheFolderAsItIsNow) {
    // The first start_scan reads a window holding first. Then first is deleted and third added,
    // and the second start_scan must see second and third at indices 0 and 1, not the old window.
    const int64_t first = receive(u"Amy", u"1", u"a");
    const int64_t second = receive(u"Amy", u"1", u"b");
    SmsStore store;
    store.start_scan();
    EXPECT_EQ(ByteBuffer::compare(store.get_id(kInboxFolder, 0), entry_id(first)), 0);
    ASSERT_TRUE(database->delete_message(first));
    const int64_t third = receive(u"Amy", u"1", u"c");
    store.start_scan();
    ASSERT_EQ(store.get_length(kInboxFolder), 2);
    EXPECT_EQ(ByteBuffer::compare(store.get_id(kInboxFolder, 0), entry_id(second)), 0);
    EXPECT_EQ(ByteBuffer::compare(store.get_id(kInboxFolder, 1), entry_id(third)), 0);
}

// Runs one statement with bound text on the device's messages.db, as
// another program of the phone could.
void run_sql(const char* sql, const char* first, const char* second) {
    // Each call opens and closes its own connection, so every change is in the file before the
    // next SmsStore is made.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(platform::MessageDatabase::current_file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK);
    // SQLITE_STATIC is enough because first and second stay alive until the statement is finalized
    // below; they bind to ?1 and ?2.
    sqlite3_bind_text(statement, 1, first, -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, second, -1, SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// The first store in table order whose name contains "SMS", as written.
TEST_F(SmsStoreTest, UsesTheFirstStoreNamedWithSms) {
    // One inbox message in the store named "SMS"; the two added below go into the first store's
    // inbox.
    receive(u"Amy", u"1", u"in the SMS store");
    const int64_t other =
        database->find_folder(database->stores().front().id, FolderKind::Inbox).value();
    platform::MessageRow row;
    row.folder = other;
    row.subject = u"in the first store";
    database->add_message(row);
    database->add_message(row);
    // "Old sms" does not contain "SMS" in that case, so the SMS store's single message is counted.
    run_sql("UPDATE stores SET name = ?2 WHERE name = ?1", "ActiveSync", "Old sms");
    EXPECT_EQ(SmsStore().get_length(kInboxFolder), 1);
    // "Old SMS" now matches and comes first in table order, so its two messages are counted.
    run_sql("UPDATE stores SET name = ?2 WHERE name = ?1", "Old sms", "Old SMS");
    EXPECT_EQ(SmsStore().get_length(kInboxFolder), 2);
    // With neither name containing "SMS", the constructor logs "SMS store not found", and
    // get_length and send then fail with their own log lines.
    run_sql("UPDATE stores SET name = ?2 WHERE name = ?1", "Old SMS", "Mail");
    run_sql("UPDATE stores SET name = ?2 WHERE name = ?1", "SMS", "Text");
    take_log();
    SmsStore none;
    EXPECT_EQ(take_log(), u"SMS store not found\n");
    EXPECT_EQ(none.get_length(kInboxFolder), std::nullopt);
    EXPECT_EQ(take_log(), u"GetContentsTable in get_length failed\n");
    EXPECT_FALSE(none.send({{u"Bob", u"2"}}, u"x"));
    EXPECT_EQ(take_log(), u"CreateMessage failed\n");
}

// Without the messaging subsystem nothing can be counted, and that is not
// an empty folder.
TEST(SmsStoreWithoutMessages, CountsAreUnknownNotZero) {
    // A device with no usable messaging subsystem: the app path and the Log value are set so that
    // the log file read at the end is written.
    TempDevice device;
    set_app_path(u"\\Program Files\\Ostrel\\Pellow\\Pellow.exe");
    ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", 1));
    // Creates a directory at the database file's path, so that path cannot be opened as a database
    // file.
    std::filesystem::create_directories(platform::MessageDatabase::current_file());
    SmsStore store;
    for (int folder = 0; folder < kSmsFolderCount; ++folder) {
        EXPECT_EQ(store.get_length(folder), std::nullopt);
        EXPECT_TRUE(store.get_id(folder, 0).empty());
    }
    // MAPIInitialize and MAPILogonEx fail once, at construction; after that each of the four
    // folders logs one get_length and one get_id failure, in loop order.
    EXPECT_EQ(utf16_text(device.read_file("Temp/Pellow.exe.txt")),
              u"MAPIInitialize failed\nMAPILogonEx failed\n"
              u"GetContentsTable in get_length failed\nGetContentsTable in get_id failed\n"
              u"GetContentsTable in get_length failed\nGetContentsTable in get_id failed\n"
              u"GetContentsTable in get_length failed\nGetContentsTable in get_id failed\n"
              u"GetContentsTable in get_length failed\nGetContentsTable in get_id failed\n");
}

}  // namespace

}  // namespace pellow
