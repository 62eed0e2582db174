/*
 * Checks the conversation cache file. read_chat_cache parses a byte buffer, load_cache reads the
 * file and logs a numbered line for the first defect found, and save_cache writes conversations,
 * optionally returning the CacheSeal of the written bytes. CacheBytes builds files field by field:
 * a 4-byte version, then per conversation a name and number text, a 4-byte unread count and a
 * 4-byte message count, followed by that many entries of a 2-byte folder, a 2-byte id length and
 * the id bytes. kept() flattens conversations to text, so saved and loaded lists compare as
 * strings. Covered: allocation cost, each defect, sealing, a golden file, deletion when empty, a
 * failed save under a file size limit and replacing a refused file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/foundation/io/MemoryWriter.h"
#include "framework/foundation/io/RecordEncoding.h"
#include "framework/platform/text/Unicode.h"
#include "sms/recipients/NumberRules.h"
#include "sms/store/ChatCache.h"
#include "sms/store/SmsStore.h"
#include "tests/sms/SmsDevice.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Fifo.h"
#include "tests/support/TestFiles.h"

namespace pellow {

namespace fs = std::filesystem;
using platform::FolderKind;

namespace {

// Relative to the device root; device.host maps it to the host file system.
constexpr const char* kCacheFile = "Program Files/Ostrel/Pellow/cache";

// The bytes of a cache file, field by field.
class CacheBytes {
public:
    CacheBytes& int4(int value) {
        write_int(writer_, value, 4);
        return *this;
    }
    CacheBytes& int2(int value) {
        write_int(writer_, value, 2);
        return *this;
    }
    CacheBytes& text(WStringView value) {
        write_string(writer_, value);
        return *this;
    }
    CacheBytes& raw(const std::string& bytes) {
        writer_.write(bytes.data(), static_cast<int>(bytes.size()));
        return *this;
    }
    // A conversation head: name, number, unread, count.
    CacheBytes& chat(WStringView name, WStringView number, int unread, int count) {
        return text(name).text(number).int4(unread).int4(count);
    }
    // Passing 0xFFFF as the folder is read back as -1, as the "folder -1" case expects.
    CacheBytes& entry(int folder, const std::string& id) {
        return int2(folder).int2(static_cast<int>(id.size())).raw(id);
    }
    std::string bytes() const { return std::string(writer_.bytes.begin(), writer_.bytes.end()); }

private:
    MemoryWriter writer_;
};

// Copies the string's bytes; the length is narrowed to int.
ByteBuffer buffer_of(const std::string& bytes) {
    return ByteBuffer(static_cast<int>(bytes.size()), bytes.data());
}

std::string string_of(const ByteBuffer& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.bytes()),
                       static_cast<size_t>(bytes.length()));
}

// What the cache keeps of a conversation, for comparing.
std::string kept(const PtrVector<Chat>& chats) {
    std::string out;
    for (const auto& chat : chats) {
        out += platform::utf16_to_utf8(chat->name) + "|" + platform::utf16_to_utf8(chat->number) +
               "|" + platform::utf16_to_utf8(chat->key) + "|" + std::to_string(chat->unread_count) +
               ":";
        for (const Message& message : chat->messages()) {
            out += " " + std::to_string(message.folder) + "/" + string_of(message.entry_id);
        }
        out += "\n";
    }
    return out;
}

// The cache lies in the program's folder, which the installation made.
class ChatCacheTest : public SmsDevice {
protected:
    // Creates the program folder on the host before every case, since a fresh device lacks it.
    void SetUp() override {
        SmsDevice::SetUp();
        fs::create_directories(device.host(kCacheFile).parent_path());
    }
    void write_cache(const std::string& bytes) { device.write_file(kCacheFile, bytes); }
    std::string cache_file() { return device.read_file(kCacheFile); }
    bool cache_exists() { return fs::exists(device.host(kCacheFile)); }
};

// A start reads a cache of some hundred thousand messages: a message costs
// no allocation of its own, its id is a view of the cache's bytes.
TEST_F(ChatCacheTest, ReadingAllocatesForConversationsNotForMessages) {
    // Three conversations of 1000 entries each: the bound of 8 allocations per conversation (24 in
    // all) fails at once if each of the 3000 messages allocated.
    constexpr int kChats = 3;
    constexpr int kMessages = 1000;
    CacheBytes cache;
    cache.int4(1);
    for (int c = 0; c < kChats; ++c) {
        cache.chat(u"Name", u"+1555010" + WString(1, static_cast<char16_t>(u'0' + c)), c,
                   kMessages);
        for (int m = 0; m < kMessages; ++m) {
            // The folder cycles through m modulo the folder count, and ids run on across
            // conversations, so the last one is "entry-2999".
            cache.entry(m % kSmsFolderCount, "entry-" + std::to_string(c * kMessages + m));
        }
    }
    const ByteBuffer bytes = buffer_of(cache.bytes());
    PtrVector<Chat> chats;
    size_t allocations = 0;
    {
        const AllocationCounter counter;
        ASSERT_TRUE(read_chat_cache(bytes, chats));
        allocations = counter.count();
    }
    EXPECT_LE(allocations, static_cast<size_t>(kChats * 8));
    ASSERT_EQ(chats.size(), static_cast<size_t>(kChats));
    const Message& last = chats[kChats - 1]->messages().back();
    EXPECT_EQ(string_of(last.entry_id), "entry-" + std::to_string(kChats * kMessages - 1));
    EXPECT_EQ(last.folder, (kMessages - 1) % kSmsFolderCount);
    // The ids outlive the buffer they were read from.
    PtrVector<Chat> kept_alone;
    // buffer_of's result is a temporary destroyed at the end of this statement, so kept_alone's
    // ids are compared only after their source bytes are gone.
    ASSERT_TRUE(read_chat_cache(buffer_of(cache.bytes()), kept_alone));
    EXPECT_EQ(kept(kept_alone), kept(chats));
}

// Each defect fails the load with its own numbered log text; starts_with ignores any later lines.
TEST_F(ChatCacheTest, DefectsFailTheLoadWithTheirOwnLogText) {
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        size_t chats;  // appended, also on failure
        const char16_t* log;
    };
    // Built with an explicit length of 8 so the embedded zero byte stays part of the id.
    const std::string id("OM\3\0abcd", 8);
    const Case cases[] = {
        {"version only", CacheBytes().int4(1).bytes(), true, 0, u"load_cache success:0"},
        {"empty", "", false, 0, u"load_cache3 0\n"},
        {"version 2", CacheBytes().int4(2).bytes(), false, 0, u"load_cache3 2\n"},
        {"cut in the name",
         CacheBytes()
             .int4(1)
             .raw("\x05"
                  "a")
             .bytes(),
         false, 0, u"load_cache4\n"},
        {"cut in the number", CacheBytes().int4(1).text(u"Amy").raw("\x03").bytes(), false, 0,
         u"load_cache5\n"},
        {"no name, no number", CacheBytes().int4(1).chat(u"", u"", 0, 1).entry(0, id).bytes(),
         false, 0, u"load_cache6  \n"},
        {"cut in unread", CacheBytes().int4(1).text(u"Amy").text(u"123").raw("\1\0").bytes(), false,
         0, u"load_cache7\n"},
        {"count 0", CacheBytes().int4(1).chat(u"Amy", u"123", 0, 0).bytes(), false, 0,
         u"load_cache8 0\n"},
        {"count beyond the file",
         CacheBytes().int4(1).chat(u"Amy", u"123", 0, 3).entry(0, id).bytes(), false, 0,
         u"load_cache8 3\n"},
        {"folder 4", CacheBytes().int4(1).chat(u"Amy", u"123", 0, 1).entry(4, id).bytes(), false, 0,
         u"load_cache9 4\n"},
        {"folder -1", CacheBytes().int4(1).chat(u"Amy", u"123", 0, 1).entry(0xFFFF, id).bytes(),
         false, 0, u"load_cache9 -1\n"},
        {"id length 0",
         CacheBytes().int4(1).chat(u"Amy", u"123", 0, 1).entry(1, "").raw("xxx").bytes(), false, 0,
         u"load_cache10 0\n"},
        {"cut in an id",
         CacheBytes().int4(1).chat(u"Amy", u"123", 0, 1).int2(3).int2(9).raw("abcde").bytes(),
         false, 0, u"load_cache11\n"},
        {"second conversation bad",
         CacheBytes()
             .int4(1)
             .chat(u"Amy", u"123", 0, 1)
             .entry(0, id)
             .chat(u"Bob", u"4", 0, 1)
             .entry(5, id)
             .bytes(),
         false, 1, u"load_cache9 5\n"},
    };
    // The log is taken before each load so it holds only that load's lines.
    for (const Case& c : cases) {
        write_cache(c.bytes);
        take_log();
        PtrVector<Chat> chats;
        EXPECT_EQ(load_cache(chats), c.loads) << c.what;
        EXPECT_EQ(chats.size(), c.chats) << c.what;
        EXPECT_TRUE(take_log().starts_with(c.log)) << c.what;
    }
    // A missing file fails before any reading and logs load_cache1 alone.
    fs::remove(device.host(kCacheFile));
    PtrVector<Chat> chats;
    EXPECT_FALSE(load_cache(chats));
    EXPECT_EQ(take_log(), u"load_cache1\n");
}

// An empty name with a number of letters reads back with the text as name and key and an empty
// number, while the unread count of 2 is kept.
TEST_F(ChatCacheTest, AnAlphanumericSenderIsKnownByItsName) {
    const std::string id("OM\3\0abcd", 8);
    PtrVector<Chat> chats;
    ASSERT_TRUE(read_chat_cache(
        buffer_of(CacheBytes().int4(1).chat(u"", u"Bank", 2, 1).entry(0, id).bytes()), chats));
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(kept(chats), "Bank||Bank|2: 0/" + id + "\n");
}

// More messages than the old limit of 20,000 read back: a long conversation
// must not force a full reread of the store at every start.
TEST_F(ChatCacheTest, ALongConversationLoads) {
    // 20001 messages alternating folders 0 and 1, with ids 1 to 20001, must survive a save and
    // load unchanged.
    PtrVector<Chat> chats;
    auto chat = std::make_unique<Chat>();
    chat->number = u"+15550101";
    chat->key = u"15550101";
    for (int i = 0; i < 20001; ++i) {
        Message message;
        message.folder = i % 2;
        message.entry_id = entry_id(i + 1);
        chat->messages().push_back(message);
    }
    chats.push_back(std::move(chat));
    ASSERT_TRUE(save_cache(chats));
    PtrVector<Chat> loaded;
    ASSERT_TRUE(load_cache(loaded));
    EXPECT_EQ(kept(loaded), kept(chats));
}

// The marks beside the cache name its seal: the seal a save gives is the
// seal of the file's bytes, whatever blocks they were written in, and the
// seal a load gives.
TEST_F(ChatCacheTest, ASavedCacheIsSealedAsItIsRead) {
    // Three conversations of 700 messages make the file exceed 8192 bytes, so the seal from save
    // must equal one computed over the whole file read back and the one load returns.
    PtrVector<Chat> chats;
    for (int c = 0; c < 3; ++c) {
        auto chat = std::make_unique<Chat>();
        chat->number = u"+1555010" + WString(1, static_cast<char16_t>(u'1' + c));
        chat->key = number_key(chat->name, chat->number);
        for (int i = 0; i < 700; ++i) {
            Message message;
            message.entry_id = entry_id(c * 1000 + i + 1);
            chat->messages().push_back(message);
        }
        chats.push_back(std::move(chat));
    }
    CacheSeal saved;
    ASSERT_TRUE(save_cache(chats, kChatCachePath, &saved));
    const std::string bytes = cache_file();
    ASSERT_GT(bytes.size(), 8192u) << "written in several blocks";
    EXPECT_EQ(saved.size, bytes.size());
    EXPECT_TRUE(saved == CacheSeal::of(bytes.data(), bytes.size()));
    PtrVector<Chat> loaded;
    CacheSeal read;
    ASSERT_TRUE(load_cache(loaded, kChatCachePath, &read));
    EXPECT_TRUE(read == saved);
}

// Conversations in list order as Pellow groups them from the store's
// messages: the numbers written with +7 and with 8 share one conversation.
PtrVector<Chat> chats_of_the_store() {
    // Reads every folder in order, builds a Chat from each message and joins it to the first held
    // conversation whose key matches under number_match, else appends a new one.
    SmsStore store;
    PtrVector<Chat> chats;
    for (int folder = 0; folder < kSmsFolderCount; ++folder) {
        const int length = store.get_length(folder).value_or(0);
        for (int i = 0; i < length; ++i) {
            Message message;
            message.folder = folder;
            EXPECT_TRUE(store.read_sms(store.get_id(folder, i), message));
            Chat found = Chat::from_message(message);
            Chat* chat = nullptr;
            for (const auto& held : chats) {
                // chat is only replaced while still null, so the earliest match in list order
                // wins.
                chat = !chat && number_match(held->key, found.key) ? held.get() : chat;
            }
            if (!chat) {
                chats.push_back(std::make_unique<Chat>(found));
                chat = chats.back();
            }
            // Only inbox messages marked unread add to the unread count.
            chat->unread_count += folder == kInboxFolder && message.is_unread() ? 1 : 0;
            chat->messages().push_back(message);
        }
    }
    return chats;
}

// Five messages make four conversations. The conversation without stored messages and the appended
// unsaved message are written, as the log's five chats shows, yet are absent after loading. The
// file must match the golden bytes and grant only owner read and write.
TEST_F(ChatCacheTest, WritesTheGoldenFileAndReadsItBack) {
    receive(u"Amy", u"+7 912 345-67-89", u"one", kMarch4, platform::kMessageRead);
    sent({{u"Bob", u"+1 555 0102"}, {u"Amy", u"+79123456789"}}, u"two", kMarch4 + kHour);
    receive(u"", u"8 912 345 67 89", u"three", kMarch4 + 2 * kHour);
    receive(u"", u"Bank", u"four", kMarch4 + 3 * kHour);
    sent({{u"", u"900"}}, u"five", kMarch4 + 4 * kHour, FolderKind::Outbox);
    PtrVector<Chat> chats = chats_of_the_store();
    ASSERT_EQ(chats.size(), 4u);
    // Not in the store: a message being written, and a conversation that
    // holds nothing else.
    chats[0]->messages().push_back(Message());
    auto empty = std::make_unique<Chat>();
    empty->name = u"Nobody";
    empty->messages().resize(1);
    // Inserted at position 1 so the conversation without stored messages lies between stored ones.
    chats.insert(1, std::move(empty));
    take_log();
    ASSERT_TRUE(save_cache(chats));
    EXPECT_EQ(take_log(), u"save_cache:5 chats\nsave_cache success:5 chats\n");
    EXPECT_EQ(cache_file(), source_file("tests/sms/store/golden/cache"));
    // Masking with perms::all leaves only the permission bits to compare.
    EXPECT_EQ(fs::status(device.host(kCacheFile)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    PtrVector<Chat> loaded;
    ASSERT_TRUE(load_cache(loaded));
    // The loaded list lacks the inserted conversation and the unsaved message, so both are removed
    // before comparing.
    chats.erase(1);
    chats[0]->messages().pop_back();
    EXPECT_EQ(kept(loaded), kept(chats));
}

// Saving an empty list succeeds, removes the file and logs only the count line; a second empty
// save, with no file left, still succeeds.
TEST_F(ChatCacheTest, NoConversationsDeleteTheFile) {
    PtrVector<Chat> chats;
    chats.push_back(std::make_unique<Chat>(Chat::from_message(Message())));
    chats[0]->name = u"Amy";
    chats[0]->messages().push_back(Message());
    chats[0]->messages().back().entry_id = entry_id(1);
    ASSERT_TRUE(save_cache(chats));
    ASSERT_TRUE(cache_exists());
    chats.clear();
    take_log();
    EXPECT_TRUE(save_cache(chats));
    EXPECT_FALSE(cache_exists());
    EXPECT_EQ(take_log(), u"save_cache:0 chats\n");
    EXPECT_TRUE(save_cache(chats));
}

// Writes beyond `bytes` of any file fail for as long as it lives, as on a
// full disk.
class FileSizeLimit {
public:
    // Lowers the soft limit on file size and ignores SIGXFSZ, so a write past the limit returns an
    // error instead of ending the process; the destructor restores both.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    sighandler_t old_handler_;
};

// 1999 messages push the file past the 4096-byte limit, so the save fails and logs it, and the
// earlier file must keep its exact bytes.
TEST_F(ChatCacheTest, AFailedSaveLeavesTheFileAsItWas) {
    PtrVector<Chat> chats;
    chats.push_back(std::make_unique<Chat>());
    chats[0]->name = u"Amy";
    chats[0]->messages().resize(1);
    chats[0]->messages()[0].entry_id = entry_id(1);
    ASSERT_TRUE(save_cache(chats));
    const std::string before = cache_file();
    // Adds copies of the first message for ids 2 to 1999, 1999 messages in all.
    for (int i = 2; i < 2000; ++i) {
        chats[0]->messages().push_back(chats[0]->messages()[0]);
        chats[0]->messages().back().entry_id = entry_id(i);
    }
    take_log();
    {
        const FileSizeLimit limit(4096);
        EXPECT_FALSE(save_cache(chats));
    }
    EXPECT_EQ(take_log(), u"save_cache:1 chats\nsave_cache failed\n");
    EXPECT_EQ(cache_file(), before);
}

}  // namespace

// The cache is Pellow's own and made again from the store: one that is not
// read fails the load with the reader's log line, and the next save writes
// the conversations over it.
TEST_F(ChatCacheTest, ACacheThatIsNotReadIsReplacedAtTheNextSave) {
    // A file that load_cache refuses, too large or not a regular file, must fail the load with the
    // refusal line, then be overwritten by the next save, whose result loads back equal to what
    // was saved.
    const fs::path file = device.host(kCacheFile);
    const std::string valid = CacheBytes().int4(1).bytes();
    struct Case {
        const char* what;
        std::function<void()> make;
        const char16_t* log;
    };
    const Case cases[] = {
        {"larger than a cache may be",
         [&] {
             write_cache(valid);
             // One byte over kMaxChatCacheBytes; the file content beyond the valid version field
             // does not matter, since the size alone is refused.
             fs::resize_file(file, kMaxChatCacheBytes + 1);
         },
         u"file refused: %app_path%/cache: larger than 67108864 bytes\nload_cache1\n"},
        {"a FIFO", [&] { make_fifo(file); },
         u"file refused: %app_path%/cache: not a regular file\nload_cache1\n"},
    };
    PtrVector<Chat> chats;
    chats.push_back(std::make_unique<Chat>());
    chats[0]->name = u"Amy";
    chats[0]->number = u"+15550101";
    chats[0]->key = u"15550101";
    chats[0]->messages().resize(1);
    chats[0]->messages()[0].entry_id = entry_id(1);
    for (const Case& c : cases) {
        // Each case starts with no file, so neither make step finds a leftover from the previous
        // case.
        fs::remove(file);
        c.make();
        take_log();
        PtrVector<Chat> loaded;
        bool loads = true;
        // Opening a FIFO for reading can wait while no writer has it open, so the load runs inside
        // returns_without_peer, which must return true.
        ASSERT_TRUE(returns_without_peer(file, [&] { loads = load_cache(loaded); })) << c.what;
        EXPECT_FALSE(loads) << c.what;
        EXPECT_TRUE(loaded.empty()) << c.what;
        EXPECT_EQ(take_log(), c.log) << c.what;
        ASSERT_TRUE(save_cache(chats)) << c.what;
        ASSERT_TRUE(load_cache(loaded)) << c.what;
        EXPECT_EQ(kept(loaded), kept(chats)) << c.what;
    }
}

}  // namespace pellow
