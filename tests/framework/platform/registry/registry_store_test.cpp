/*
 * Tests the SQLite-backed registry store. It checks how key paths and value names are matched,
 * ordered and created, how type codes and bytes round-trip through the key_values table, the
 * permissions of its files, failures of open, and writes from several processes and threads.
 * Lookups fold case, including letters beyond ASCII, while listings return the spelling that was
 * written first. Several tests close store_ with reset before they open the file with raw sqlite3
 * or reopen it through the store.
 */
#include "framework/platform/registry/RegistryStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDevice.h"

using platform::RegistryStore;
using platform::RegType;
using platform::RegValue;

namespace {

// Key used by most tests. None of its parents exist until a write creates them.
constexpr char16_t kKey[] = u"HKEY_CURRENT_USER\\Software\\Ostrel";

// Little-endian DWORD, for example 0x12345678 becomes the bytes 78 56 34 12.
RegValue dword_value(uint32_t n) {
    return {RegType::Dword, {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)}};
}

std::string utf8(const WString& text) {
    return platform::utf16_to_utf8(text);
}

// device_ comes first so the store file is opened inside the temporary device. store_ is null if
// open fails.
class RegistryStoreTest : public testing::Test {
protected:
    TempDevice device_;
    std::unique_ptr<RegistryStore> store_ = RegistryStore::open(device_.root() / "registry.db");
};

// The first set of each name fixes its stored spelling. The later sets through other spellings,
// including lower-case forms of the non-ASCII letters, only replace the data, so reads return 3
// and 4.
TEST_F(RegistryStoreTest, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
    ASSERT_TRUE(store_);
    ASSERT_TRUE(store_->set(kKey, u"Log", dword_value(1)));
    ASSERT_TRUE(
        store_->set(u"HKEY_CURRENT_USER\\Software\\\u00C4rger", u"\u00D6l", dword_value(2)));
    // Rewriting through other spellings changes the value, not the names.
    ASSERT_TRUE(store_->set(u"hkey_current_user\\SOFTWARE\\ostrel", u"LOG", dword_value(3)));
    ASSERT_TRUE(
        store_->set(u"HKEY_CURRENT_USER\\software\\\u00E4RGER", u"\u00F6L", dword_value(4)));

    struct Case {
        const char* name;
        const char16_t* key;
        const char16_t* value;
        uint32_t want;
    };
    // Every spelling finds the same value. Empty path parts from doubled or trailing backslashes
    // are ignored.
    const Case cases[] = {
        {"as written", kKey, u"Log", 3},
        {"upper case", u"HKEY_CURRENT_USER\\SOFTWARE\\OSTREL", u"LOG", 3},
        {"lower case", u"hkey_current_user\\software\\ostrel", u"log", 3},
        {"doubled and trailing separators", u"HKEY_CURRENT_USER\\\\Software\\Ostrel\\", u"Log", 3},
        {"beyond ASCII", u"HKEY_CURRENT_USER\\Software\\\u00E4rger", u"\u00F6l", 4},
    };
    for (const auto& c : cases) {
        RegValue got;
        ASSERT_TRUE(store_->get(c.key, c.value, got)) << c.name;
        EXPECT_EQ(got.data, dword_value(c.want).data) << c.name;
    }
    // Listings give the first spelling, not the ones used later to write.
    EXPECT_EQ(store_->value_names(kKey), std::vector<WString>{u"Log"});
    // Ordered by the folded names' code points: "\u00E4" comes after "o".
    EXPECT_EQ(store_->subkeys(u"HKEY_CURRENT_USER\\SOFTWARE"),
              (std::vector<WString>{u"Ostrel", u"\u00C4rger"}));
    // An empty path lists the roots.
    EXPECT_EQ(store_->subkeys(u""), std::vector<WString>{u"HKEY_CURRENT_USER"});
}

// Subkeys and value names sort without regard to case, giving Alpha, beta, GAMMA rather than the
// byte order Alpha, GAMMA, beta. Values never appear as subkeys, and a missing key lists nothing.
TEST_F(RegistryStoreTest, SubkeysAreListedInCaseInsensitiveOrder) {
    ASSERT_TRUE(store_);
    for (const char16_t* name : {u"beta", u"Alpha", u"GAMMA"}) {
        // create_key makes each intermediate key, so Alpha, beta and GAMMA become subkeys of kKey.
        ASSERT_TRUE(store_->create_key(WString(kKey) + u"\\" + name + u"\\Deep"));
    }
    ASSERT_TRUE(store_->set(kKey, u"zed", dword_value(0)));
    ASSERT_TRUE(store_->set(kKey, u"Apple", dword_value(0)));
    EXPECT_EQ(store_->subkeys(kKey), (std::vector<WString>{u"Alpha", u"beta", u"GAMMA"}));
    EXPECT_EQ(store_->subkeys(WString(kKey) + u"\\ALPHA"), std::vector<WString>{u"Deep"});
    EXPECT_EQ(store_->value_names(kKey), (std::vector<WString>{u"Apple", u"zed"}));
    EXPECT_TRUE(store_->subkeys(WString(kKey) + u"\\Missing").empty());
}

// No read call may leave a key behind, and neither may remove_value on a missing key. Even the
// root stays absent afterwards.
TEST_F(RegistryStoreTest, ReadsNeverCreateKeys) {
    ASSERT_TRUE(store_);
    const WString missing = WString(kKey) + u"\\Missing\\Deeper";
    RegValue got;
    EXPECT_FALSE(store_->get(missing, u"Log", got));
    EXPECT_FALSE(store_->key_exists(missing));
    EXPECT_TRUE(store_->subkeys(missing).empty());
    EXPECT_TRUE(store_->value_names(missing).empty());
    // The result is NoKey, not NoValue, because the key path itself is absent.
    EXPECT_EQ(store_->remove_value(missing, u"Log"), RegistryStore::Removal::NoKey);
    EXPECT_FALSE(store_->key_exists(missing));
    EXPECT_FALSE(store_->key_exists(kKey));
    EXPECT_TRUE(store_->subkeys(u"").empty());
}

TEST_F(RegistryStoreTest, WritesCreateEveryMissingParent) {
    ASSERT_TRUE(store_);
    // One set creates all four missing ancestors of A\B.
    ASSERT_TRUE(store_->set(WString(kKey) + u"\\A\\B", u"x", dword_value(7)));
    for (const char16_t* key : {u"HKEY_CURRENT_USER", u"HKEY_CURRENT_USER\\Software", kKey,
                                u"HKEY_CURRENT_USER\\Software\\Ostrel\\A"}) {
        EXPECT_TRUE(store_->key_exists(key)) << utf8(key);
    }
    // A path with no parts, whether empty or only separators, cannot be written.
    EXPECT_FALSE(store_->set(u"", u"x", dword_value(1)));
    EXPECT_FALSE(store_->set(u"\\\\", u"x", dword_value(1)));
}

// Type codes are stored as plain integers and bytes unchanged. This includes an empty blob and a
// code that names no RegType member.
TEST_F(RegistryStoreTest, TypeCodesAndBytesAreStoredAsGiven) {
    ASSERT_TRUE(store_);
    struct Case {
        const char* name;
        RegValue value;
        int code;
    };
    // The expected codes are the integers of the RegType values: 1, 3 and 4, and 7 for the cast
    // code.
    const Case cases[] = {
        {"string", {RegType::String, {'a', 0, 0, 0}}, 1},
        {"binary", {RegType::Binary, {0, 0xFF, 7}}, 3},
        {"dword", dword_value(0x12345678), 4},
        {"empty binary", {RegType::Binary, {}}, 3},
        {"foreign code", {static_cast<RegType>(7), {1}}, 7},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(store_->set(kKey, platform::utf8_to_utf16(c.name), c.value)) << c.name;
    }
    // Closes the store so the raw sqlite3 connection below is the only one on the file.
    store_.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((device_.root() / "registry.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT type FROM key_values WHERE name = ?1", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    for (const auto& c : cases) {
        // SQLITE_STATIC is enough because c.name is a string literal that outlives the statement.
        sqlite3_bind_text(statement, 1, c.name, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << c.name;
        EXPECT_EQ(sqlite3_column_int(statement, 0), c.code) << c.name;
        // Resetting lets the statement be bound and stepped again for the next case.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);

    // Reopening checks that each stored code and its bytes come back unchanged.
    store_ = RegistryStore::open(device_.root() / "registry.db");
    ASSERT_TRUE(store_);
    for (const auto& c : cases) {
        RegValue got;
        ASSERT_TRUE(store_->get(kKey, platform::utf8_to_utf16(c.name), got)) << c.name;
        EXPECT_EQ(got.type, c.value.type) << c.name;
        EXPECT_EQ(got.data, c.value.data) << c.name;
    }
}

// Removal matches without case and reports Removed. Afterwards it reports NoValue for the absent
// name and NoKey for an absent key. Removing the last value leaves the key itself in place.
TEST_F(RegistryStoreTest, RemovalTellsWhatWasThere) {
    ASSERT_TRUE(store_);
    ASSERT_TRUE(store_->set(kKey, u"Log", dword_value(1)));
    EXPECT_EQ(store_->remove_value(u"HKEY_CURRENT_USER\\SOFTWARE\\OSTREL", u"LOG"),
              RegistryStore::Removal::Removed);
    RegValue got;
    EXPECT_FALSE(store_->get(kKey, u"Log", got));
    EXPECT_EQ(store_->remove_value(kKey, u"Log"), RegistryStore::Removal::NoValue);
    EXPECT_EQ(store_->remove_value(WString(kKey) + u"\\X", u"Log"), RegistryStore::Removal::NoKey);
    EXPECT_TRUE(store_->key_exists(kKey));
}

// The database and both write-ahead log files must be mode 0600, so only the owner can read and
// write them.
TEST_F(RegistryStoreTest, FilesArePrivateToTheUser) {
    const auto file = device_.root() / "registry.db";
    ASSERT_TRUE(store_);
    ASSERT_TRUE(store_->set(kKey, u"Log", dword_value(1)));
    // The write-ahead log and its index exist while the connection is open.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat info;
        ASSERT_EQ(stat((file.string() + suffix).c_str(), &info), 0) << suffix;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << suffix;
    }

    // With store_ closed, open must narrow a separate empty file that was made 0644 beforehand
    // down to 0600.
    store_.reset();
    const auto other = device_.root() / "wide.db";
    device_.write_file("../wide.db", "");
    chmod(other.c_str(), 0644);
    ASSERT_TRUE(RegistryStore::open(other));
    struct stat info;
    ASSERT_EQ(stat(other.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The folder does not exist, so open returns null.
TEST_F(RegistryStoreTest, OpenFailsWhereNoFileCanBeMade) {
    EXPECT_FALSE(RegistryStore::open(device_.root() / "no-such-folder" / "registry.db"));
}

// Opening a FIFO for reading normally blocks until a writer opens it. Here open must return null
// without any writer present.
TEST_F(RegistryStoreTest, OpenFailsOnAFifoWithoutWaiting) {
    const auto fifo = device_.root() / "fifo.db";
    make_fifo(fifo);
    std::unique_ptr<RegistryStore> store;
    EXPECT_TRUE(returns_without_peer(fifo, [&] { store = RegistryStore::open(fifo); }));
    EXPECT_FALSE(store);
}

// Several processes, each with its own connection, write into one store at
// the same time; no write may be lost.
TEST_F(RegistryStoreTest, ConcurrentWritersFromSeveralProcesses) {
    // The fixture's connection is closed before forking, so no child inherits an open SQLite
    // connection. Each child opens its own.
    store_.reset();
    const auto file = device_.root() / "shared.db";
    constexpr int kChildren = 6;
    constexpr int kValuesEach = 150;
    std::vector<pid_t> children;
    for (int child = 0; child < kChildren; ++child) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto store = RegistryStore::open(file);
            bool ok = store != nullptr;
            for (int i = 0; ok && i < kValuesEach; ++i) {
                // Names such as c2v5 are unique per child and index. The value on the shared key
                // is child*1000+i, so c2v5 holds 2005.
                const WString name =
                    platform::utf8_to_utf16("c" + std::to_string(child) + "v" + std::to_string(i));
                const WString own =
                    WString(kKey) + u"\\Child" + platform::utf8_to_utf16(std::to_string(child));
                // Each iteration writes to the shared kKey and to the child's own subkey, so the
                // children contend on one key and create keys at the same time.
                ok = store->set(kKey, name, dword_value(child * 1000 + i)) &&
                     store->set(own, name, dword_value(i));
            }
            // _exit skips destructors and exit handlers, so the store is closed explicitly first.
            store.reset();
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child exits with 1 if its open or any of its writes failed.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    auto store = RegistryStore::open(file);
    ASSERT_TRUE(store);
    // 6 children times 150 values gives 900 names on kKey, and there are 6 subkeys, Child0 to
    // Child5.
    EXPECT_EQ(store->value_names(kKey).size(), size_t(kChildren * kValuesEach));
    EXPECT_EQ(store->subkeys(kKey).size(), size_t(kChildren));
    for (int child = 0; child < kChildren; ++child) {
        for (int i = 0; i < kValuesEach; ++i) {
            const WString name =
                platform::utf8_to_utf16("c" + std::to_string(child) + "v" + std::to_string(i));
            RegValue got;
            ASSERT_TRUE(store->get(kKey, name, got)) << child << " " << i;
            // Each value must hold the number its own child wrote, so no write was lost or crossed
            // with another.
            EXPECT_EQ(got.data, dword_value(child * 1000 + i).data);
        }
    }
}

// No store is opened here. The fixture's TempDevice makes its device current, and each thread asks
// current() for the store itself.
TEST_F(RegistryStoreTest, ThreadsShareTheCurrentStore) {
    RegistryStore* store = RegistryStore::current();
    ASSERT_TRUE(store);
    constexpr int kThreads = 4;
    constexpr int kValuesEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kValuesEach; ++i) {
                // Names t*100+i stay distinct because i stays below 100, so 4 threads of 50 give
                // 200 names. The results of set and get are not checked, only the final count.
                const WString name = platform::utf8_to_utf16(std::to_string(t * 100 + i));
                RegValue got;
                RegistryStore::current()->set(kKey, name, dword_value(i));
                RegistryStore::current()->get(kKey, u"0", got);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(store->value_names(kKey).size(), size_t(kThreads * kValuesEach));
}

// A single store object follows whichever device is current. Under the second TempDevice the same
// pointer reads that device's empty data. After switching back, the first value is visible again.
// A missing device root yields null and is not created.
TEST(RegistryStoreCurrent, FollowsTheCurrentDevice) {
    TempDevice first;
    RegistryStore* store = RegistryStore::current();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->set(kKey, u"Log", dword_value(1)));
    RegValue got;
    {
        TempDevice second;
        ASSERT_EQ(RegistryStore::current(), store);
        EXPECT_FALSE(store->get(kKey, u"Log", got));
    }
    // Makes the first device current again, after which the store reads its file.
    platform::Device::set_current(first.root());
    ASSERT_EQ(RegistryStore::current(), store);
    EXPECT_TRUE(store->get(kKey, u"Log", got));

    platform::Device::set_current(first.root() / "missing");
    EXPECT_EQ(RegistryStore::current(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(first.root() / "missing"));
}

}  // namespace
