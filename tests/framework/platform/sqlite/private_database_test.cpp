#include "framework/platform/sqlite/PrivateDatabase.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;
using platform::open_private_database;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE t (x INTEGER);\n"
    "PRAGMA user_version = 1;\n";

int count_rows(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM t", -1, &statement, nullptr);
    const int rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return rows;
}

}  // namespace

TEST(PrivateDatabase, IsPrivateAndMadeOnce) {
    TempDevice device;
    const fs::path file = device.root() / "data.db";
    sqlite3* first = open_private_database(file, kSchema, 1);
    ASSERT_NE(first, nullptr);
    // A second open does not run the schema again (it would fail: the table exists).
    sqlite3* second = open_private_database(file, kSchema, 1);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(sqlite3_exec(second, "INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(count_rows(first), 1);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat info;
        ASSERT_EQ(stat((file.string() + suffix).c_str(), &info), 0) << suffix;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << suffix;
    }
    sqlite3_close(second);
    sqlite3_close(first);
    fs::create_directory(device.root() / "folder.db");
    EXPECT_EQ(open_private_database(device.root() / "folder.db", kSchema, 1), nullptr);
}

// Opening the database again in a process must keep the locks of its first
// connection: otherwise another process that writes and closes takes itself
// for the last user and removes the write-ahead log under the first.
TEST(PrivateDatabase, ASecondConnectionKeepsTheFirstOnesLocks) {
    TempDevice device;
    const fs::path file = device.root() / "data.db";
    sqlite3* first = open_private_database(file, kSchema, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(count_rows(first), 0);
    sqlite3* second = open_private_database(file, kSchema, 1);
    ASSERT_NE(second, nullptr);
    // Another process writes and ends.
    const SubprocessResult writer =
        run_subprocess({"/proc/self/exe", "--gtest_filter=PrivateDatabase.WriterOfAnotherProcess"},
                       {"OSTREL_TEST_DATABASE=" + file.string()});
    ASSERT_EQ(writer.status, 0) << writer.out;
    EXPECT_TRUE(fs::exists(file.string() + "-wal"));
    EXPECT_EQ(count_rows(first), 1);
    sqlite3_close(second);
    sqlite3_close(first);
}

// The other process of the test above.
TEST(PrivateDatabase, WriterOfAnotherProcess) {
    const char* file = getenv("OSTREL_TEST_DATABASE");
    if (!file) {
        GTEST_SKIP() << "run by ASecondConnectionKeepsTheFirstOnesLocks";
    }
    sqlite3* db = open_private_database(file, kSchema, 1);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}
