#include "sms/store/ChatStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/foundation/io/MemoryWriter.h"
#include "framework/foundation/registry/AppNotification.h"
#include "framework/platform/text/Unicode.h"
#include "sms/alert/UnreadNotification.h"
#include "sms/store/ChatCache.h"
#include "tests/sms/SmsDevice.h"
#include "tests/support/KilledWriter.h"

namespace pellow {

using platform::FolderKind;

namespace {

// Every event of the store, with the key of the conversation it names and
// the length of the list at that moment.
class EventRecorder : public DocumentListener<ChatEvent> {
public:
    struct Seen {
        int32_t kind;
        int32_t index;
        WString key;
        size_t listed;
        bool operator==(const Seen&) const = default;
    };
    void on_document_refresh(const ChatEvent& event) override {
        seen.push_back({event.kind, event.index, event.chat ? event.chat->key : WString(),
                        ChatStore::instance()->chats().size()});
    }
    std::vector<Seen> seen;
};

// The program's folder, which the installation made, holds the cache.
class ChatStoreTest : public SmsDevice {
protected:
    void SetUp() override {
        SmsDevice::SetUp();
        std::filesystem::create_directories(device.host("Program Files/Ostrel/Pellow"));
    }
    static std::vector<WString> keys(const ChatStore& store) {
        std::vector<WString> out;
        for (const auto& chat : const_cast<ChatStore&>(store).chats()) {
            out.push_back(chat->key);
        }
        return out;
    }
    static uint32_t unread_published() {
        uint32_t unread = 0;
        registry_read_dword(ChatStore::kSettingsKey, u"Unread", unread);
        return unread;
    }
    // Another program renames a store of messages.db.
    static void rename_store(const char* from, const char* to) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(platform::MessageDatabase::current_file().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "UPDATE stores SET name = ?2 WHERE name = ?1", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, from, -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, to, -1, SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    // What each conversation holds, by key: its messages' folders and ids
    // in order, and its unread count.
    struct Held {
        std::vector<std::pair<int32_t, std::string>> messages;
        int32_t unread = 0;
        bool operator==(const Held&) const = default;
    };
    static std::map<WString, Held> contents(ChatStore& store) {
        std::map<WString, Held> out;
        for (const auto& chat : store.chats()) {
            Held& held = out[chat->key];
            for (const Message& m : chat->messages()) {
                const auto* bytes = reinterpret_cast<const char*>(m.entry_id.bytes());
                held.messages.emplace_back(m.folder, std::string(bytes, m.entry_id.length()));
            }
            held.unread = chat->unread_count;
        }
        return out;
    }
    void clear_folders() {
        for (const auto kind :
             {FolderKind::Inbox, FolderKind::SentItems, FolderKind::Drafts, FolderKind::Outbox}) {
            std::vector<int64_t> ids;
            ASSERT_TRUE(database->message_ids(folder(kind), 0, 1000, ids));
            for (const int64_t id : ids) {
                ASSERT_TRUE(database->delete_message(id));
            }
        }
    }
    // The cache's file ends after its first conversation, which leaves a
    // cache that reads whole.
    void cut_cache_after_first_chat() {
        PtrVector<Chat> chats;
        ASSERT_TRUE(load_cache(chats));
        ASSERT_GT(chats.size(), 1u);
        while (chats.size() > 1) {
            chats.pop_back();
        }
        MemoryWriter first;
        ASSERT_TRUE(write_chat_cache(first, chats));
        std::filesystem::resize_file(device.host("Program Files/Ostrel/Pellow/cache"),
                                     first.bytes.size());
        PtrVector<Chat> cut;
        ASSERT_TRUE(load_cache(cut));
        ASSERT_EQ(cut.size(), 1u);
    }
    bool logged(const std::u16string& log, const std::u16string& text) {
        return log.find(text) != std::u16string::npos;
    }
};

TEST_F(ChatStoreTest, GroupsMessagesByTheOtherPartysNumber) {
    receive(u"", u"+7 912 345-67-89", u"one", kMarch4);
    receive(u"Amy", u"8 912 345 67 89", u"two", kMarch4 + kHour);
    receive(u"", u"Beeline", u"offer", kMarch4 + 2 * kHour);
    sent({{u"Bob", u"+15550102"}, {u"", u"900"}, {u"Cy", u"+44 20 7946 0018"}}, u"all",
         kMarch4 + 3 * kHour);
    ChatStore store;
    ASSERT_TRUE(store.update_chats(false));
    // Newest first; each recipient of the sent message has a conversation.
    EXPECT_EQ(keys(store), (std::vector<WString>{u"900", u"2079460018", u"15550102", u"Beeline",
                                                 u"9123456789"}));
    const Chat& shared = *store.chats()[4];
    ASSERT_EQ(shared.messages().size(), 2u);
    EXPECT_EQ(shared.messages()[0].text, u"one");
    EXPECT_EQ(shared.messages()[1].text, u"two");
    EXPECT_EQ(shared.unread_count, 2);
    EXPECT_EQ(store.chats()[3]->name, u"Beeline");
    EXPECT_EQ(store.chats()[3]->number, u"");
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(store.chats()[i]->messages().size(), 1u);
        EXPECT_EQ(store.chats()[i]->messages()[0].text, u"all");
        EXPECT_EQ(store.chats()[i]->unread_count, 0);
    }
    EXPECT_EQ(unread_published(), 3u);
    // The first conversation whose key matches the tail of the number.
    EXPECT_EQ(store.find_chat(u"79123456789"), 4u);
    EXPECT_EQ(ChatStore::find_chat(store.chats(), u"5550102"), 2u);
    EXPECT_EQ(store.find_chat(u"3456789"), 4u);
    EXPECT_EQ(store.find_chat(u"456789"), 5u);
    Message blank;
    EXPECT_FALSE(store.load_message(blank));
}

TEST_F(ChatStoreTest, ValidCacheAndUnchangedFoldersWriteNothing) {
    receive(u"Amy", u"+15550101", u"old", kMarch4);
    receive(u"Bob", u"+15550102", u"new", kMarch4 + kHour);
    {
        ChatStore first;
        ASSERT_TRUE(first.update_chats(false));
    }
    const std::string cache = device.read_file("Program Files/Ostrel/Pellow/cache");
    ASSERT_TRUE(registry_write_dword(ChatStore::kSettingsKey, u"Unread", 99));
    ChatStore store;
    EXPECT_EQ(keys(store), (std::vector<WString>{u"15550102", u"15550101"}));
    take_log();
    EXPECT_FALSE(store.update_chats(false));
    const std::u16string log = take_log();
    // The folders are as the cache was made from them: no other id is read.
    EXPECT_TRUE(logged(log, u" folders:0 len:2 as cached\n")) << platform::utf16_to_utf8(log);
    EXPECT_TRUE(logged(log, u" folders:3 len:0 as cached\n"));
    EXPECT_FALSE(logged(log, u"final len"));
    EXPECT_FALSE(logged(log, u"save_cache"));
    EXPECT_EQ(keys(store), (std::vector<WString>{u"15550102", u"15550101"}));
    // Nor are the conversations' messages made: nothing asked for them.
    for (const auto& chat : store.chats()) {
        EXPECT_TRUE(chat->packed()) << platform::utf16_to_utf8(chat->key);
    }
    EXPECT_EQ(unread_published(), 99u);
    EXPECT_EQ(device.read_file("Program Files/Ostrel/Pellow/cache"), cache);
}

// Whatever happened to the store while the program was not running, a start
// from the cache reaches the conversations a start without one reaches.
TEST_F(ChatStoreTest, AStartFromTheCacheSeesWhatChangedMeanwhile) {
    struct Ids {
        int64_t amy_old, amy_new, bob, dan;
    };
    struct Case {
        const char* name;
        std::function<void(const Ids& ids)> change;
        // Whether the start finds every folder as the cache has it.
        bool as_cached;
    };
    const Case cases[] = {
        {"nothing", [](const Ids&) {}, true},
        {"a message received",
         [this](const Ids&) { receive(u"Bob", u"+15550102", u"more", kMarch4 + 5 * kHour); },
         false},
        {"a message deleted", [this](const Ids& ids) { database->delete_message(ids.amy_old); },
         false},
        {"one deleted, one received",
         [this](const Ids& ids) {
             database->delete_message(ids.amy_old);
             receive(u"Eve", u"+15550105", u"in its place", kMarch4 + 9 * kHour);
         },
         false},
        {"the newest deleted, one received",
         [this](const Ids& ids) {
             database->delete_message(ids.amy_new);
             receive(u"Eve", u"+15550105", u"in its place", kMarch4 + 9 * kHour);
         },
         false},
        {"read elsewhere",
         [this](const Ids& ids) {
             database->set_read_flags(folder(FolderKind::Inbox), {ids.amy_old, ids.amy_new}, true);
         },
         true},
        {"marked unread elsewhere",
         [this](const Ids& ids) {
             database->set_read_flags(folder(FolderKind::Inbox), {ids.bob}, false);
         },
         true},
        {"sent from the Outbox",
         [this](const Ids& ids) { database->move_message(ids.dan, folder(FolderKind::SentItems)); },
         false},
        {"the folder marks lost",
         [this](const Ids&) {
             std::filesystem::remove(device.host("Program Files/Ostrel/Pellow/cache.folders"));
         },
         false},
        // The marks kept, the cache they describe not: still a whole cache.
        {"the cache cut after its first conversation",
         [this](const Ids&) { cut_cache_after_first_chat(); }, false},
        {"an id of the cache changed, its size not",
         [this](const Ids&) {
             const auto file = device.host("Program Files/Ostrel/Pellow/cache");
             std::string bytes = device.read_file("Program Files/Ostrel/Pellow/cache");
             // The high byte of the last message's row: a message that is not there.
             bytes.back() = static_cast<char>(bytes.back() ^ 1);
             std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_folders();
        std::filesystem::remove(device.host("Program Files/Ostrel/Pellow/cache"));
        // More messages than the newest ids compared.
        for (int i = 0; i < FolderMarks::kNewest; ++i) {
            receive(u"Fay", u"+15550106", u"earlier", kMarch4 - (i + 1) * kHour,
                    platform::kMessageRead);
        }
        Ids ids;
        ids.amy_old = receive(u"Amy", u"+15550101", u"old", kMarch4);
        ids.bob = receive(u"Bob", u"+15550102", u"read", kMarch4 + kHour, platform::kMessageRead);
        sent({{u"Cy", u"+15550103"}}, u"sent", kMarch4 + 2 * kHour);
        ids.dan =
            sent({{u"Dan", u"+15550104"}}, u"waiting", kMarch4 + 3 * kHour, FolderKind::Outbox);
        ids.amy_new = receive(u"Amy", u"+15550101", u"new", kMarch4 + 4 * kHour);
        {
            ChatStore first;
            ASSERT_TRUE(first.update_chats(false));
        }
        c.change(ids);
        take_log();
        // Each start with its own store, one after the other.
        const auto start = [&] {
            ChatStore store;
            store.update_chats(false);
            return contents(store);
        };
        const auto from_cache = start();
        const std::u16string log = take_log();
        EXPECT_EQ(!logged(log, u"final len"), c.as_cached) << platform::utf16_to_utf8(log);
        const uint32_t published = unread_published();
        // The next start finds the folders as the cache has them.
        EXPECT_EQ(start(), from_cache);
        EXPECT_FALSE(logged(take_log(), u"final len"));
        std::filesystem::remove(device.host("Program Files/Ostrel/Pellow/cache"));
        EXPECT_EQ(start(), from_cache) << "a start without the cache";
        EXPECT_EQ(unread_published(), published);
    }
}

// A conversation from the cache knows only its messages' ids; opening it
// reads them all at once, in every folder. One deleted meanwhile stays
// unread, for the screen to drop as it drops any message it cannot read.
TEST_F(ChatStoreTest, LoadingAConversationReadsEveryMessageTheCacheOnlyNamed) {
    receive(u"Amy", u"+15550101", u"one", kMarch4);
    sent({{u"Amy", u"+15550101"}}, u"two", kMarch4 + kHour);
    const int64_t gone = receive(u"Amy", u"+15550101", u"three", kMarch4 + 2 * kHour);
    sent({{u"Amy", u"+15550101"}}, u"four", kMarch4 + 3 * kHour, FolderKind::Outbox);
    {
        ChatStore first;
        ASSERT_TRUE(first.update_chats(false));
    }
    ChatStore store;
    Chat& amy = *store.chats()[0];
    ASSERT_TRUE(database->delete_message(gone));
    for (const Message& message : amy.messages()) {
        ASSERT_TRUE(message.text.empty());
    }
    store.load_messages(amy);
    std::vector<WString> texts;
    for (const Message& message : amy.messages()) {
        texts.push_back(message.text);
        EXPECT_EQ(message.date_text.empty(), message.text.empty());
    }
    EXPECT_EQ(texts, (std::vector<WString>{u"one", u"two", u"", u"four"}));
    EXPECT_FALSE(store.load_message(amy.messages()[2]));
}

// A writer killed between storing a message and counting it left the
// system's count short, so the system never started the program for that
// message. The next start sets the count from the store, which starts the
// program as any writer's change would, and its conversations agree.
TEST_F(ChatStoreTest, AStartCorrectsTheCountAKilledWriterLeftShort) {
    device.write_file("Program Files/Ostrel/Pellow/Pellow.exe", "exec = /bin/true\n");
    receive(u"Amy", u"+15550101", u"one", kMarch4);
    {
        ChatStore first;
        ASSERT_TRUE(first.update_chats(false));
    }
    platform::MessageRow row;
    row.folder = folder(FolderKind::Inbox);
    row.subject = u"two";
    row.delivery_time = kMarch4 + kHour;
    row.sender_name = u"Bob";
    row.sender_address = u"+15550102";
    ASSERT_TRUE(add_message_and_die_before_counting(row));
    const auto system_count = [] {
        uint32_t count = 0;
        registry_read_dword(platform::MessageDatabase::kUnreadKey,
                            platform::MessageDatabase::kUnreadValue, count);
        return count;
    };
    ASSERT_EQ(system_count(), 1u);
    const auto started = [&] {
        return device.read_file("../journal.log")
                   .find("start \\Program Files\\Ostrel\\Pellow\\Pellow.exe message") !=
               std::string::npos;
    };
    ASSERT_FALSE(started());

    ChatStore store;
    EXPECT_EQ(system_count(), 2u);
    EXPECT_TRUE(started());
    ASSERT_TRUE(store.update_chats(false));
    int32_t unread = 0;
    for (const auto& chat : store.chats()) {
        unread += chat->unread_count;
    }
    EXPECT_EQ(unread, 2);
    EXPECT_EQ(unread_published(), 2u);
}

TEST_F(ChatStoreTest, AMessageLeavingTheOutboxMovesItsConversationToTheTop) {
    const int64_t waiting = sent({{u"Amy", u"+15550101"}}, u"waiting", kMarch4, FolderKind::Outbox);
    receive(u"Bob", u"+15550102", u"later", kMarch4 + kHour);
    ChatStore store;
    ASSERT_TRUE(store.update_chats(false));
    ASSERT_EQ(keys(store), (std::vector<WString>{u"15550102", u"15550101"}));
    ASSERT_TRUE(database->move_message(waiting, folder(FolderKind::SentItems)));
    EventRecorder events;
    ASSERT_TRUE(store.update_chats(true));
    EXPECT_EQ(keys(store), (std::vector<WString>{u"15550101", u"15550102"}));
    const Chat& amy = *store.chats()[0];
    ASSERT_EQ(amy.messages().size(), 1u);
    EXPECT_EQ(amy.messages()[0].folder, kSentItemsFolder);
    using Seen = EventRecorder::Seen;
    EXPECT_EQ(events.seen, (std::vector<Seen>{{ChatEvent::kMessageErased, 0, u"15550101", 2},
                                              {ChatEvent::kChatRemoved, 1, u"", 1},
                                              {ChatEvent::kMessageAppended, 0, u"15550101", 1},
                                              {ChatEvent::kChatInserted, 0, u"", 2}}));
}

TEST_F(ChatStoreTest, OnlyTheNewestUnreadIncomingMessageIsPending) {
    for (const bool alerts : {true, false}) {
        SCOPED_TRACE(alerts);
        ASSERT_TRUE(registry_write_dword(ChatStore::kSettingsKey, u"Alerts", alerts ? 1 : 0));
        receive(u"Amy", u"+15550101", u"older unread", kMarch4);
        receive(u"Bob", u"+15550102", u"newest unread", kMarch4 + kHour);
        receive(u"Cy", u"+15550103", u"read", kMarch4 + 2 * kHour, platform::kMessageRead);
        sent({{u"Dan", u"+15550104"}}, u"sent", kMarch4 + 3 * kHour);
        {
            ChatStore store;
            ASSERT_TRUE(store.update_chats(false));
            if (alerts) {
                ASSERT_NE(store.pending_message(), nullptr);
                EXPECT_EQ(store.pending_message()->text, u"newest unread");
            } else {
                EXPECT_EQ(store.pending_message(), nullptr);
            }
            // The next update drops a pending message nobody took.
            EXPECT_FALSE(store.update_chats(false));
            EXPECT_EQ(store.pending_message(), nullptr);
        }
        // With alerts on, the system keeps starting the program for new messages.
        EXPECT_EQ(registry_read_bool(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Inbox\\Settings",
                                     u"SMSNoSentMsg"),
                  alerts);
        EXPECT_EQ(registry_stop_notification(ChatStore::kNotificationName),
                  alerts ? platform::kNotificationOk : platform::kNotificationMissing);
    }
}

TEST_F(ChatStoreTest, ConstructionPreparesTheSystemForTheProgram) {
    const WString popup =
        u"HKEY_CURRENT_USER\\ControlPanel\\Notifications\\{A877D65B-239C-47a7-9304-0D347F580408}";
    ASSERT_TRUE(registry_write_dword(popup, u"Options", 0x1F));
    ASSERT_TRUE(
        registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel\\Lumadex", u"Sorting", 2));
    take_log();
    ChatStore store;
    uint32_t options = 0;
    ASSERT_TRUE(registry_read_dword(popup, u"Options", options));
    EXPECT_EQ(options, 0x17u);
    EXPECT_EQ(store.name_order(), 2);
    EXPECT_TRUE(store.alerts());
    EXPECT_TRUE(store.chats().empty());
    const std::u16string log = take_log();
    const std::u16string command = u"\"\\Program Files\\Ostrel\\Pellow\\Pellow.exe\" message";
    EXPECT_TRUE(logged(log, u"set_app_notification Ostrel.Pellow.message " + command + u"\n" +
                                u"set_app_notification fun good\n" +
                                u"set_app_notification result=0x00000000\n"))
        << platform::utf16_to_utf8(log);
    EXPECT_TRUE(logged(log, u"load_cache failed\n"));
    // A second start finds the registration there.
    EXPECT_TRUE(set_app_notification(ChatStore::kNotificationName, command));
}

TEST_F(ChatStoreTest, AfterADeleteTheFolderIsRescannedWithAFreshLogon) {
    receive(u"Amy", u"+15550101", u"first");
    receive(u"Amy", u"+15550101", u"second", kMarch4 + kHour);
    ChatStore store;
    ASSERT_TRUE(store.update_chats(false));
    Chat& amy = *store.chats()[0];
    ASSERT_EQ(amy.messages().size(), 2u);
    // A fresh logon would find no store named with SMS any more.
    rename_store("SMS", "Text");
    take_log();
    EXPECT_FALSE(store.update_chats(false));
    EXPECT_FALSE(logged(take_log(), u"SMS store not found\n"));

    ASSERT_TRUE(store.delete_message(amy.messages()[0]));
    EXPECT_FALSE(store.update_chats(false));
    const std::u16string log = take_log();
    EXPECT_TRUE(logged(log, u"SMS store not found\n")) << platform::utf16_to_utf8(log);
    // A folder that cannot be counted is not an empty one: its messages stay.
    EXPECT_TRUE(logged(log, u" folders:0 len unknown\n"));
    EXPECT_EQ(amy.messages().size(), 2u);

    rename_store("Text", "SMS");
    EventRecorder events;
    EXPECT_FALSE(store.update_chats(true));
    ASSERT_EQ(amy.messages().size(), 1u);
    EXPECT_EQ(amy.messages()[0].text, u"second");
    EXPECT_EQ(events.seen,
              (std::vector<EventRecorder::Seen>{{ChatEvent::kMessageErased, 0, u"15550101", 1}}));
}

TEST_F(ChatStoreTest, ErasingAnUnreadMessageLowersTheCountAndIsCached) {
    const int64_t unread = receive(u"Amy", u"+15550101", u"unread");
    receive(u"Amy", u"+15550101", u"also unread", kMarch4 + kHour);
    receive(u"Amy", u"+15550101", u"read", kMarch4 + 2 * kHour, platform::kMessageRead);
    ChatStore store;
    ASSERT_TRUE(store.update_chats(false));
    ASSERT_EQ(store.chats()[0]->unread_count, 2);
    ASSERT_EQ(unread_published(), 2u);
    ASSERT_TRUE(database->delete_message(unread));
    take_log();
    EXPECT_FALSE(store.update_chats(false));
    EXPECT_EQ(store.chats()[0]->unread_count, 1);
    EXPECT_EQ(store.chats()[0]->messages().size(), 2u);
    EXPECT_EQ(unread_published(), 1u);
    EXPECT_TRUE(logged(take_log(), u"save_cache success:1 chats\n"));
    // The cache keeps the lower count.
    PtrVector<Chat> cached;
    ASSERT_TRUE(load_cache(cached));
    EXPECT_EQ(cached[0]->unread_count, 1);
}

TEST_F(ChatStoreTest, EveryScanReadsTheIdsAfresh) {
    const int64_t gone = receive(u"Amy", u"+15550101", u"gone");
    receive(u"Amy", u"+15550101", u"stays", kMarch4 + kHour);
    ChatStore store;
    ASSERT_TRUE(store.update_chats(false));
    // Ids of the last window read must not stand for the rows of today.
    ASSERT_TRUE(database->delete_message(gone));
    receive(u"Bob", u"+15550102", u"new one", kMarch4 + 2 * kHour);
    receive(u"Bob", u"+15550102", u"new two", kMarch4 + 3 * kHour);
    ASSERT_TRUE(store.update_chats(false));
    ASSERT_EQ(keys(store), (std::vector<WString>{u"15550102", u"15550101"}));
    EXPECT_EQ(store.chats()[0]->messages().size(), 2u);
    ASSERT_EQ(store.chats()[1]->messages().size(), 1u);
    EXPECT_EQ(store.chats()[1]->messages()[0].text, u"stays");
}

TEST_F(ChatStoreTest, ProgressRunsThroughScanReadAndPlace) {
    struct Recorder : ProgressListener {
        void on_progress(double fraction) override { seen.push_back(fraction); }
        std::vector<double> seen;
    } progress;
    receive(u"Amy", u"+15550101", u"one", kMarch4);
    sent({{u"Bob", u"+15550102"}, {u"Cy", u"+15550103"}}, u"two", kMarch4 + kHour);
    ChatStore store;
    ASSERT_TRUE(store.update_chats(false, &progress));
    // Four folders scanned, two ids read, three messages placed.
    const std::vector<double> expected = {0,   0.05, 0.1,           0.15,         0.2,
                                          0.5, 0.8,  0.8 + 0.2 / 3, 0.8 + 0.4 / 3};
    ASSERT_EQ(progress.seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(progress.seen[i], expected[i]) << i;
    }
}

TEST_F(ChatStoreTest, MarkingAConversationReadWritesTheStore) {
    receive(u"Amy", u"+15550101", u"one", kMarch4);
    receive(u"Amy", u"+15550101", u"two", kMarch4 + kHour);
    {
        ChatStore first;
        ASSERT_TRUE(first.update_chats(false));
    }
    // From the cache: the messages are read before their flags are known.
    ChatStore store;
    Chat& amy = *store.chats()[0];
    ASSERT_EQ(amy.unread_count, 2);
    ASSERT_TRUE(store.mark_chat_read(amy));
    EXPECT_EQ(amy.unread_count, 0);
    EXPECT_EQ(database->unread_count(), 0u);
    for (const Message& message : amy.messages()) {
        EXPECT_FALSE(message.is_unread());
    }
}

// A marking the store could not write (as on a full disk) leaves the
// conversation unread, as the store has it.
TEST_F(ChatStoreTest, AMarkingNotWrittenLeavesTheConversationUnread) {
    receive(u"Amy", u"+15550101", u"one", kMarch4);
    receive(u"Amy", u"+15550101", u"two", kMarch4 + kHour);
    ChatStore store;
    ASSERT_TRUE(store.update_chats(false));
    Chat& amy = *store.chats()[0];
    ASSERT_EQ(amy.unread_count, 2);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(platform::MessageDatabase::current_file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE UPDATE ON messages "
                           "BEGIN SELECT RAISE(ABORT, 'no room'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(store.mark_chat_read(amy));
    EXPECT_EQ(amy.unread_count, 2);
    for (const Message& message : amy.messages()) {
        EXPECT_TRUE(message.is_unread());
    }
    EXPECT_EQ(database->unread_count(), 2u);
    EXPECT_FALSE(store.mark_message_read(amy.messages()[0].entry_id));
    EXPECT_EQ(amy.unread_count, 2);
    sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A message read from the alert is read in its conversation too, even one
// known only from the cache: its row shows anew, and the cache and the
// published count follow.
TEST_F(ChatStoreTest, AMessageMarkedReadIsReadInItsConversation) {
    receive(u"Amy", u"+15550101", u"one", kMarch4);
    const int64_t second = receive(u"Amy", u"+15550101", u"two", kMarch4 + kHour);
    receive(u"Bob", u"+15550102", u"three", kMarch4 + 2 * kHour);
    {
        ChatStore first;
        ASSERT_TRUE(first.update_chats(false));
    }
    ChatStore store;
    EventRecorder recorder;
    ASSERT_TRUE(store.chats()[1]->packed());
    ASSERT_EQ(store.chats()[1]->unread_count, 2);
    EXPECT_TRUE(store.mark_message_read(entry_id(second)));
    EXPECT_TRUE(database->message(second)->flags & platform::kMessageRead);
    EXPECT_EQ(store.chats()[1]->unread_count, 1);
    EXPECT_EQ(store.chats()[0]->unread_count, 1);
    EXPECT_EQ(recorder.seen,
              (std::vector<EventRecorder::Seen>{{ChatEvent::kChatRenamed, 1, u"15550101", 2}}));
    EXPECT_EQ(unread_published(), 2u);
    PtrVector<Chat> cached;
    ASSERT_TRUE(load_cache(cached));
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached[1]->unread_count, 1);
}

// A message another program deleted meanwhile fails the marking, yet the
// others are marked, and the system's unread count is the store's truth.
TEST_F(ChatStoreTest, MarkingReadPastADeletedMessageMarksTheRest) {
    const int64_t gone = receive(u"Amy", u"+15550101", u"one", kMarch4);
    receive(u"Amy", u"+15550101", u"two", kMarch4 + kHour);
    receive(u"Bob", u"+15550102", u"three", kMarch4 + 2 * kHour);
    ChatStore store;
    ASSERT_TRUE(store.update_chats(false));
    Chat& amy = *store.chats()[store.find_chat(u"+15550101")];
    ASSERT_TRUE(database->delete_message(gone));
    EXPECT_FALSE(store.mark_chat_read(amy));
    EXPECT_EQ(amy.unread_count, 0);
    for (const Message& message : amy.messages()) {
        EXPECT_EQ(message.is_unread(), message.text == u"one")
            << platform::utf16_to_utf8(message.text);
    }
    uint32_t published = 0;
    ASSERT_TRUE(registry_read_dword(platform::MessageDatabase::kUnreadKey,
                                    platform::MessageDatabase::kUnreadValue, published));
    EXPECT_EQ(published, 1u);
    EXPECT_EQ(database->unread_count(), 1u);
}

}  // namespace

}  // namespace pellow
