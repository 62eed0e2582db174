/*
 * Checks that ChatStore::export_chats writes every conversation to one text file in the device's
 * My Documents folder, reports a failed write, and writes nothing when there are no conversations.
 * The golden test first fills the store's cache with one store, deletes a message behind it, then
 * exports from a second store that has read nothing yet. The file is checked byte for byte against
 * a golden copy, and for its byte-order mark, line ends and permissions.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "sms/store/ChatStore.h"
#include "tests/sms/SmsDevice.h"
#include "tests/support/TestFiles.h"

namespace pellow {

namespace fs = std::filesystem;
using platform::FolderKind;

namespace {

// The file export_chats writes when given no path, relative to the device's host root.
constexpr const char* kExportFile = "My Documents/Pellow.txt";

class ChatExportTest : public SmsDevice {
protected:
    void SetUp() override {
        SmsDevice::SetUp();
        fs::create_directories(device.host("Program Files/Ostrel/Pellow"));
    }
};

// Every conversation in list order, its messages under their dates; a
// conversation whose messages are gone from the store keeps its title.
TEST_F(ChatExportTest, WritesTheGoldenFile) {
    constexpr int64_t kDay = 24 * kHour;
    receive(u"Amy", u"+15550101", u"Hi\r\nthere", kMarch4);
    sent({{u"Amy", u"+15550101"}}, u"Hello", kMarch4 + 2 * kHour);
    receive(u"Amy", u"+15550101", u"Next day", kMarch4 + kDay);
    sent({{u"Work 900", u"900"}}, u"Draft", kMarch4 + kDay + kHour, FolderKind::Drafts);
    sent({{u"Work 900", u"900"}}, u"Queued", kMarch4 + kDay + 2 * kHour, FolderKind::Outbox);
    // Dan's message is a day older than all the others, so his conversation comes last in list
    // order.
    const int64_t gone = receive(u"Dan", u"+15550104", u"gone", kMarch4 - kDay);
    {
        // This store reads the messages once and is destroyed at the end of the block, so the
        // deletion below happens behind the cached conversations.
        ChatStore first;
        ASSERT_TRUE(first.update_chats(false));
    }
    ASSERT_TRUE(database->delete_message(gone));
    ChatStore store;  // the conversations of the cache, nothing read yet
    // Empties the log, so the next take_log holds only what the export wrote.
    take_log();
    ASSERT_TRUE(store.export_chats());
    // Three conversations: Amy, Work 900 (from its draft and outbox messages) and Dan, whose only
    // message is gone.
    EXPECT_TRUE(take_log().starts_with(u"export_chats:3 chats\n"));
    const std::string bytes = device.read_file(kExportFile);
    EXPECT_EQ(bytes, source_file("tests/sms/conversations/golden/export"));
    // FF FE is the UTF-16 little-endian byte-order mark.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // Even Amy's "Hi\r\nthere" is written with bare line feeds.
    EXPECT_EQ(utf16_text(bytes).find(u'\r'), std::u16string::npos);
    EXPECT_EQ(fs::status(device.host(kExportFile)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ChatExportTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
    receive(u"Amy", u"+15550101", u"Hi");
    ChatStore store;
    ASSERT_TRUE(store.update_chats(false));
    // A folder that does not exist is not created, so the export fails.
    EXPECT_FALSE(store.export_chats(u"%my_documents%/none/Pellow.txt"));
    device.write_file(kExportFile, "old");
    // Without write permission nothing can be written in the folder; root ignores this, so the
    // check below runs only for other users.
    fs::permissions(device.host("My Documents"), fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {
        EXPECT_FALSE(store.export_chats());
        EXPECT_EQ(device.read_file(kExportFile), "old");
    }
    // Restores the permissions so the folder can be removed after the test.
    fs::permissions(device.host("My Documents"), fs::perms::owner_all);
}

TEST_F(ChatExportTest, NoConversationsWriteNoFile) {
    ChatStore store;
    // With nothing to export, the export still reports success.
    EXPECT_TRUE(store.export_chats());
    EXPECT_FALSE(fs::exists(device.host(kExportFile)));
}

}  // namespace

}  // namespace pellow
