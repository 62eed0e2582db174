/*
 * Tests how the registry store keeps notification records and starts their command lines when a
 * watched registry value changes. Each test gets a fresh temporary device whose alert program
 * entry runs /bin/true, and a store opened on that device. Launches are seen only through the
 * journal lines that starts() picks out. Name handling is checked through add and remove,
 * conditions by writing and removing a Count value, and schema upgrade by rewinding the database
 * file of an existing store.
 */
#include "framework/platform/registry/RegistryNotification.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/registry/RegistryStore.h"
#include "tests/support/TempDevice.h"

using namespace platform;

namespace {

// Full path of the watched key. It is the root and key set by unread_count joined by one
// backslash, which is what key_path() is expected to return.
constexpr char16_t kUnread[] = u"HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread";

// Packs n as a little-endian DWORD, so 0x12345678 becomes the bytes 78 56 34 12.
RegValue dword(uint32_t n) {
    return {RegType::Dword, {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)}};
}

// Builds a notification on the Count value of kUnread. Its command line quotes the program path
// and passes the word message, and mask is left as RegistryNotification constructs it.
RegistryNotification unread_count(const WString& name, uint32_t flags) {
    RegistryNotification n;
    n.name = name;
    n.root = u"HKEY_CURRENT_USER";
    n.key = u"System\\State\\Messages\\SMS\\Unread";
    n.value = u"Count";
    n.command_line = u"\"\\Windows\\alert.exe\" message";
    n.flags = flags;
    return n;
}

// A device with a program to start (it does nothing) and a store on it.
class RegistryNotificationTest : public testing::Test {
protected:
    // The program entry points at /bin/true, so every launch ends at once and leaves only its
    // journal line behind.
    RegistryNotificationTest() {
        device_.write_file("Windows/alert.exe", format_program_entry({"/bin/true", {}}));
    }

    // The journal's program starts, without their time stamps.
    std::vector<std::string> starts() const {
        std::vector<std::string> lines;
        std::istringstream journal(device_.read_file("../journal.log"));
        std::string line;
        while (std::getline(journal, line)) {
            // Keeps the text from start onward and drops the leading space and whatever came
            // before it, so a line "T start X" yields "start X". Lines without " start " are other
            // journal events.
            const auto at = line.find(" start ");
            if (at != std::string::npos) {
                lines.push_back(line.substr(at + 1));
            }
        }
        return lines;
    }

    // Declared before store_ so that the device exists when the store is opened on it, since
    // members initialize in declaration order.
    TempDevice device_;
    // Null if the open fails, which is why tests assert it before use.
    std::unique_ptr<RegistryStore> store_ = RegistryStore::open(device_.root() / "registry.db");
};

}  // namespace

// A name that differs only in case is refused as a duplicate, and the first record, with flags 0,
// stays. Removal also matches without case, and a second removal reports the name missing. After
// that the name can be added again.
TEST_F(RegistryNotificationTest, NamesAreUniqueWithoutRegardToCase) {
    ASSERT_TRUE(store_);
    EXPECT_EQ(store_->add_notification(unread_count(u"Ostrel.Test", 0)), kNotificationOk);
    EXPECT_EQ(store_->add_notification(unread_count(u"OSTREL.test", 1)), kNotificationExists);
    const auto listed = store_->notifications();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, u"Ostrel.Test");
    EXPECT_EQ(listed[0].flags, 0u);
    EXPECT_EQ(listed[0].key_path(), kUnread);
    EXPECT_EQ(listed[0].command_line, u"\"\\Windows\\alert.exe\" message");

    EXPECT_EQ(store_->remove_notification(u"ostrel.TEST"), kNotificationOk);
    EXPECT_EQ(store_->remove_notification(u"Ostrel.Test"), kNotificationMissing);
    EXPECT_TRUE(store_->notifications().empty());
    EXPECT_EQ(store_->add_notification(unread_count(u"Ostrel.Test", 0)), kNotificationOk);
}

TEST_F(RegistryNotificationTest, StartsOnceForEachChangeThatMeetsTheCondition) {
    ASSERT_EQ(store_->add_notification(unread_count(u"N", kNoNameOnCommandLine)), kNotificationOk);
    struct Step {
        const char* what;
        bool remove;
        uint32_t value;
        size_t starts_after;
    };
    // Traced: 0 starts nothing, and 3 starts once. Writing 3 again is no change, so the count
    // stays at 1. Writing 4 makes 2, and going back to 0 starts nothing. Writing 1 makes 3, and
    // removing the value starts nothing.
    const Step steps[] = {
        {"new value that fails the condition", false, 0, 0},
        {"change to a value that meets it", false, 3, 1},
        {"the same value again", false, 3, 1},
        {"another value that meets it", false, 4, 2},
        {"change back to the excluded value", false, 0, 2},
        {"meets it again", false, 1, 3},
        {"removal leaves no value to meet it", true, 0, 3},
    };
    for (const Step& step : steps) {
        if (step.remove) {
            ASSERT_EQ(store_->remove_value(kUnread, u"Count"), RegistryStore::Removal::Removed);
        } else {
            ASSERT_TRUE(store_->set(kUnread, u"Count", dword(step.value))) << step.what;
        }
        EXPECT_EQ(starts().size(), step.starts_after) << step.what;
    }
    // The journal shows the program path without the quotes given in command_line. No name follows
    // because kNoNameOnCommandLine was set.
    EXPECT_EQ(starts().front(), "start \\Windows\\alert.exe message");
}

TEST_F(RegistryNotificationTest, MatchesTheWatchedValueOnly) {
    auto masked = unread_count(u"Masked", kNoNameOnCommandLine);
    // Only the low byte is compared. 0x100 masks to 0 and starts nothing, while 0x101 masks to 1
    // and starts once.
    masked.mask = 0xFF;
    ASSERT_EQ(store_->add_notification(masked), kNotificationOk);
    // Key and value names compare without regard to case.
    ASSERT_TRUE(store_->set(u"HKEY_CURRENT_USER\\SYSTEM\\state\\Messages\\SMS\\Unread", u"COUNT",
                            dword(0x100)));
    EXPECT_TRUE(starts().empty()) << "the mask hides the change";
    // Neither another value name under the same key nor the same key path under another root may
    // match.
    ASSERT_TRUE(store_->set(kUnread, u"Other", dword(1)));
    ASSERT_TRUE(store_->set(u"HKEY_LOCAL_MACHINE\\System\\State\\Messages\\SMS\\Unread", u"Count",
                            dword(1)));
    EXPECT_TRUE(starts().empty());
    ASSERT_TRUE(store_->set(u"hkey_current_user\\system\\state\\messages\\sms\\unread", u"count",
                            dword(0x101)));
    EXPECT_EQ(starts().size(), 1u);
    // A value of another kind is no number to compare.
    ASSERT_TRUE(store_->set(kUnread, u"Count", RegValue{RegType::String, {'1', 0, 0, 0}}));
    EXPECT_EQ(starts().size(), 1u);
}

// With flags 0 the name is appended in quotes. One write fires both records, ordered by name:
// "With name" comes before "Without" because a space sorts before 'o'.
TEST_F(RegistryNotificationTest, AppendsTheNameUnlessTheFlagSaysNot) {
    ASSERT_EQ(store_->add_notification(unread_count(u"With name", 0)), kNotificationOk);
    ASSERT_EQ(store_->add_notification(unread_count(u"Without", kNoNameOnCommandLine)),
              kNotificationOk);
    ASSERT_TRUE(store_->set(kUnread, u"Count", dword(1)));
    // In name order, each once.
    EXPECT_EQ(starts(),
              (std::vector<std::string>{"start \\Windows\\alert.exe message \"With name\"",
                                        "start \\Windows\\alert.exe message"}));
}

// Dropping the table and setting user_version to 1 makes the file look like an older store.
// Reopening must create the notifications table again before adding a record and launching can
// work.
TEST_F(RegistryNotificationTest, AStoreOfTheFirstVersionGainsTheTable) {
    // Closes the store's connection before the file is edited directly.
    store_.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((device_.root() / "registry.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE notifications; PRAGMA user_version = 1", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    store_ = RegistryStore::open(device_.root() / "registry.db");
    ASSERT_TRUE(store_);
    EXPECT_EQ(store_->add_notification(unread_count(u"N", 0)), kNotificationOk);
    ASSERT_TRUE(store_->set(kUnread, u"Count", dword(1)));
    EXPECT_EQ(starts().size(), 1u);
}
