/*
 * Tests the message-store object API over the platform message database on a temporary device. It
 * covers listing and finding stores, logging on, sending an SMS as the SMS program does, and
 * reading back properties and recipients. It also covers refusing bad writes, opening and deleting
 * by entry id, keeping ids across a reload, and paging through a folder's contents table. Before
 * each test the fixture initialises the subsystem, opens a session and finds the SMS store. Its
 * helpers open a special folder by the entry id kept in a store property, send a message through
 * the Outbox, and read one window of entry ids with a fresh table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/foundation/mapi/EntryIds.h"
#include "framework/foundation/mapi/MapiBufferGuard.h"
#include "framework/foundation/mapi/MapiInitGuard.h"
#include "framework/foundation/mapi/MapiSession.h"
#include "framework/foundation/mapi/MessageStores.h"
#include "framework/foundation/mapi/RowSetGuard.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/message_db/MessageDatabase.h"
#include "tests/support/TempDevice.h"

namespace foundation {

namespace {

// The SMS store opened through the object API, as the SMS program opens it.
class MessageStoreApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT in SetUp stops the test before its body runs with a missing session or store.
        ASSERT_TRUE(init_.initialised());
        ASSERT_TRUE(session_);
        ASSERT_FALSE(failed(find_message_store(*session_.get(), u"sms", nullptr, store_)));
    }

    // Returns an empty pointer on failure, which the EXPECTs record; callers that dereference the
    // result rely on the folder opening.
    std::unique_ptr<MapiFolder> open_folder(uint32_t property) {
        MapiBufferGuard values;
        EXPECT_EQ(store_->get_props({property}, values.out()), mapi::kOk);
        // The property's first value carries the folder's entry id as binary; a missing id leaves
        // id null and the folder unopened.
        const EntryId* id = values->values.at(0).binary_value(property);
        std::unique_ptr<MapiFolder> folder;
        EXPECT_TRUE(id && !failed(store_->open_entry(*id, folder)));
        return folder;
    }
    // Sends as the SMS program does: create in the Outbox, flag Unicode, add
    // recipients, set the text and flags, submit.
    EntryId send(const std::vector<PropRow>& recipients, const WString& text) {
        auto outbox = open_folder(mapi::kOutboxEntryId);
        std::unique_ptr<MapiMessage> message;
        EXPECT_EQ(outbox->create_message(message), mapi::kOk);
        std::vector<uint32_t> ids;
        // kGetIdsCreate makes the named property if the message lacks it, so ids gets one element;
        // ORing in kTypeBoolean turns the returned id into a boolean tag.
        EXPECT_EQ(message->get_ids_from_names({{mapi::kSmsPropSet, u"SMS:Unicode"}},
                                              mapi::kGetIdsCreate, ids),
                  mapi::kOk);
        EXPECT_EQ(message->set_props({PropValue::of_bool(ids.at(0) | mapi::kTypeBoolean, true)}),
                  mapi::kOk);
        EXPECT_EQ(message->modify_recipients(mapi::kModifyRecipientsAdd, recipients), mapi::kOk);
        EXPECT_EQ(message->set_props({PropValue::of_text(mapi::kSubject, text),
                                      PropValue::of_long(mapi::kMessageStatus, 0x40000),
                                      PropValue::of_long(mapi::kMessageFlags, 0x28),
                                      PropValue::of_bool(mapi::kDeliveryReportRequested, true)}),
                  mapi::kOk);
        EXPECT_EQ(message->submit_message(0), mapi::kOk);
        // The entry id taken after submit is what the tests use to reopen or delete the message.
        return message->entry_id();
    }
    // The entry ids of a folder from row `index`, `count` at a time, read
    // with a fresh table each window as the SMS program reads them.
    std::vector<EntryId> window(MapiFolder& folder, int32_t index, int32_t count) {
        std::unique_ptr<MapiTable> table;
        EXPECT_EQ(folder.get_contents_table(0, table), mapi::kOk);
        // Seeking by index from the beginning and then asking for count rows gives fewer rows near
        // the end and none past it.
        EXPECT_EQ(table->seek_row(mapi::Bookmark::Beginning, index, nullptr), mapi::kOk);
        RowSetGuard rows;
        EXPECT_EQ(table->query_rows(count, 0, rows.out()), mapi::kOk);
        std::vector<EntryId> ids;
        for (size_t row = 0; row < rows->size(); ++row) {
            // Column 0 of each row holds the entry id, and the dereference expects it to be there.
            ids.push_back(*(*rows)[row][0].binary_value(mapi::kEntryId));
        }
        return ids;
    }

    // Declaration order matters: the device exists before mapi_initialize runs and the session
    // opens after it. Destruction then releases the store, then the session, then the subsystem.
    TempDevice device_;
    MapiInitGuard init_{!failed(mapi_initialize())};
    MapiSession session_;
    std::unique_ptr<MapiStore> store_;
};

PropRow recipient(const char16_t* name, const char16_t* address) {
    // One To recipient with address type SMS, as the SMS program adds them.
    return {PropValue::of_long(mapi::kRecipientType, mapi::kRecipientTo),
            PropValue::of_text(mapi::kAddressType, u"SMS"),
            PropValue::of_text(mapi::kDisplayName, name),
            PropValue::of_text(mapi::kEmailAddress, address)};
}

}  // namespace

TEST(MessageStores, ListsBothStoresAndFindsOneWithoutRegardToCase) {
    TempDevice device;
    // list_message_stores needs no initialised subsystem, unlike the session calls that follow.
    EXPECT_EQ(list_message_stores(), (std::vector<WString>{u"ActiveSync", u"SMS"}));
    const MapiInitGuard init(!failed(mapi_initialize()));
    MapiSession session;
    ASSERT_TRUE(session);
    std::vector<WString> names;
    std::unique_ptr<MapiStore> store;
    // Case is ignored in the store name, and names holds only the stores walked up to the match.
    EXPECT_EQ(find_message_store(*session.get(), u"activesync", &names, store), mapi::kOk);
    EXPECT_EQ(names, std::vector<WString>{u"ActiveSync"});
    ASSERT_TRUE(store);
    EXPECT_EQ(find_message_store(*session.get(), u"Exchange", nullptr, store), mapi::kNotFound);
}

TEST(MessageStores, LogonNeedsTheSubsystem) {
    TempDevice device;
    std::unique_ptr<MessagingSession> session;
    EXPECT_EQ(mapi_logon(session), mapi::kNotInitialized);
    // A session made without the subsystem tests false.
    EXPECT_FALSE(MapiSession());
}

TEST_F(MessageStoreApiTest, SentMessageReadsBackAsWritten) {
    const EntryId id =
        send({recipient(u"Amy", u"+15550101"), recipient(u"Bob", u"+15550102")}, u"On my way");
    std::unique_ptr<MapiMessage> message;
    ASSERT_EQ(store_->open_entry(id, message), mapi::kOk);
    MapiBufferGuard values;
    // A sent message has no sender name, so the call reports kErrorsReturned while still filling
    // the other five values.
    EXPECT_EQ(
        message->get_props({mapi::kMessageFlags, mapi::kSubject, mapi::kDeliveryReportRequested,
                            mapi::kMessageStatus, mapi::kMessageClass, mapi::kSenderName},
                           values.out()),
        mapi::kErrorsReturned);
    EXPECT_EQ(*values->values[0].long_value(mapi::kMessageFlags), 0x28u);
    EXPECT_EQ(*values->values[1].text_value(mapi::kSubject), u"On my way");
    EXPECT_TRUE(*values->values[2].bool_value(mapi::kDeliveryReportRequested));
    EXPECT_EQ(*values->values[3].long_value(mapi::kMessageStatus), 0x40000u);
    EXPECT_EQ(*values->values[4].text_value(mapi::kMessageClass), u"IPM.SMStext");
    // A sent message has no sender: the value is an error, not the tag asked for.
    EXPECT_EQ(values->values[5].tag, mapi::prop_tag(mapi::kTypeError, 0x0C1A));

    std::unique_ptr<MapiTable> table;
    ASSERT_EQ(message->get_recipient_table(0, table), mapi::kOk);
    std::vector<WString> addresses;
    // Reads one row at a time until an empty row set marks the end; recipients come back in the
    // order they were added.
    for (;;) {
        RowSetGuard rows;
        ASSERT_EQ(table->query_rows(1, 0, rows.out()), mapi::kOk);
        if (rows->empty()) {
            break;
        }
        for (const PropValue& value : rows->front()) {
            if (const WString* address = value.text_value(mapi::kEmailAddress)) {
                addresses.push_back(*address);
            }
        }
    }
    EXPECT_EQ(addresses, (std::vector<WString>{u"+15550101", u"+15550102"}));
}

TEST_F(MessageStoreApiTest, WritesThatCannotBeHeldAreRefusedWhole) {
    const EntryId id = send({recipient(u"Amy", u"+15550101")}, u"first");
    std::unique_ptr<MapiMessage> message;
    ASSERT_EQ(store_->open_entry(id, message), mapi::kOk);
    // The second value gives Subject a long instead of text, so the call fails and the first value
    // is not applied either.
    EXPECT_EQ(message->set_props({PropValue::of_text(mapi::kSubject, u"second"),
                                  PropValue::of_long(mapi::kSubject, 5)}),
              mapi::kInvalidParameter);
    // The entry id property cannot be written.
    EXPECT_EQ(message->set_props({PropValue::of_binary(mapi::kEntryId, {1, 2})}),
              mapi::kInvalidParameter);
    std::vector<uint32_t> tags;
    // Without kGetIdsCreate an unknown name is not made, so the call reports errors.
    EXPECT_EQ(message->get_ids_from_names({{mapi::kSmsPropSet, u"SMS:Other"}}, 0, tags),
              mapi::kErrorsReturned);
    MapiBufferGuard values;
    ASSERT_EQ(message->get_props({mapi::kSubject}, values.out()), mapi::kOk);
    // Subject still holds the text from send, so nothing from the refused calls was kept.
    EXPECT_EQ(*values->values[0].text_value(mapi::kSubject), u"first");
}

TEST_F(MessageStoreApiTest, EntryIdsOpenOnlyWhatTheyName) {
    auto inbox = open_folder(mapi::kInboxEntryId);
    auto sent = open_folder(mapi::kSentItemsEntryId);
    // Opened only for the checks inside open_folder that these folders have ids and open.
    open_folder(mapi::kDraftsEntryId);
    open_folder(mapi::kSubtreeEntryId);
    const EntryId id = send({recipient(u"Amy", u"+15550101")}, u"text");
    std::unique_ptr<MapiFolder> folder;
    // A message's entry id does not open as a folder, and an id of the wrong shape opens nothing.
    EXPECT_EQ(store_->open_entry(id, folder), mapi::kInvalidEntryId);
    std::unique_ptr<MapiMessage> message;
    EXPECT_EQ(store_->open_entry(EntryId{1, 2, 3}, message), mapi::kInvalidEntryId);
    // A message of the other store is not found through this one.
    std::unique_ptr<MapiStore> other;
    ASSERT_EQ(find_message_store(*session_.get(), u"ActiveSync", nullptr, other), mapi::kOk);
    EXPECT_EQ(other->open_entry(id, message), mapi::kNotFound);
    // Deleting needs the folder that holds the message.
    EXPECT_EQ(inbox->delete_messages({id}, 0), mapi::kNotFound);
    auto outbox = open_folder(mapi::kOutboxEntryId);
    EXPECT_EQ(outbox->delete_messages({id}, 0), mapi::kOk);
    EXPECT_EQ(store_->open_entry(id, message), mapi::kNotFound);
}

TEST_F(MessageStoreApiTest, EntryIdsStayAcrossRestartsAndAreNeverReused) {
    auto outbox = open_folder(mapi::kOutboxEntryId);
    const EntryId a = send({recipient(u"Amy", u"+15550101")}, u"a");
    const EntryId b = send({recipient(u"Amy", u"+15550101")}, u"b");
    ASSERT_EQ(outbox->delete_messages({b}, 0), mapi::kOk);
    // Setting the current device to the same root again acts as a restart, so the reads that
    // follow come from storage.
    platform::Device::set_current(device_.root());
    EXPECT_EQ(window(*open_folder(mapi::kOutboxEntryId), 0, 10), std::vector<EntryId>{a});
    const EntryId c = send({recipient(u"Amy", u"+15550101")}, u"c");
    // b was deleted, yet its id is not handed to c.
    EXPECT_NE(c, b);
    EXPECT_EQ(window(*open_folder(mapi::kOutboxEntryId), 0, 10), (std::vector<EntryId>{a, c}));
}

// Windows read as the SMS program reads them: the row right after a window
// starts the next one, and nothing is skipped or repeated.
TEST_F(MessageStoreApiTest, WindowsCoverTheFolderExactly) {
    auto* database = platform::MessageDatabase::current();
    // Rows are added straight to the database's SMS Inbox and their entry ids built with
    // make_entry_id, so the expected order is the order of insertion.
    const int64_t inbox = database->sms_folder(platform::FolderKind::Inbox).value();
    std::vector<EntryId> all;
    for (int i = 0; i < 7; ++i) {
        platform::MessageRow row;
        row.folder = inbox;
        all.push_back(make_entry_id(EntryKind::Message, database->add_message(row).value()));
    }
    auto folder = open_folder(mapi::kInboxEntryId);
    uint32_t count = 0;
    std::unique_ptr<MapiTable> table;
    ASSERT_EQ(folder->get_contents_table(0, table), mapi::kOk);
    ASSERT_EQ(table->get_row_count(0, count), mapi::kOk);
    EXPECT_EQ(count, 7u);
    std::vector<EntryId> joined;
    // Windows start at 0, 3 and 6 and hold 3, 3 and 1 rows, 7 in all.
    for (int32_t index = 0; index < 7; index += 3) {
        const auto ids = window(*folder, index, 3);
        joined.insert(joined.end(), ids.begin(), ids.end());
    }
    EXPECT_EQ(joined, all);
    EXPECT_EQ(window(*folder, 3, 1), std::vector<EntryId>{all[3]});
    EXPECT_TRUE(window(*folder, 7, 3).empty());
    int32_t sought = 0;
    // Seeking 50 rows from the beginning stops at the row count, 7, and sought reports how far it
    // moved.
    ASSERT_EQ(table->seek_row(mapi::Bookmark::Beginning, 50, &sought), mapi::kOk);
    EXPECT_EQ(sought, 7);
}

}  // namespace foundation
