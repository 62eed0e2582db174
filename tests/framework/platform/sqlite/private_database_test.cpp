#include "framework/platform/sqlite/PrivateDatabase.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "framework/platform/sqlite/SqliteConnection.h"
#include "tests/support/SmallDisk.h"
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

namespace {

using platform::DatabaseAccess;

// How a database was left on the disk before it filled up.
struct LeftAs {
    const char* name;
    // Writes the database's rows (the first of them already in) and leaves it.
    void (*leave)(const fs::path& file);
    DatabaseAccess access;
    int rows;
};

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

Connection connection(sqlite3* db) {
    return Connection(db, &sqlite3_close);
}

void insert_row(sqlite3* db) {
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK);
}

// A writer that ends without closing, as one killed right after its commit:
// its rows are in the write-ahead log only.
void write_and_end_unclosed(const fs::path& file) {
    const pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = open_private_database(file, kSchema, 1);
        _exit(db && sqlite3_exec(db, "INSERT INTO t VALUES (2)", nullptr, nullptr, nullptr) ==
                          SQLITE_OK
                  ? 0
                  : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_EQ(status, 0);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

const LeftAs kLeftAs[] = {
    {"closed", [](const fs::path&) {}, DatabaseAccess::read_only, 1},
    // Its log's index has its room already.
    {"by a writer that did not close", write_and_end_unclosed, DatabaseAccess::read_write, 2},
    {"by a writer that did not close, its index removed",
     [](const fs::path& file) {
         write_and_end_unclosed(file);
         fs::remove(file.string() + "-shm");
     },
     DatabaseAccess::read_only, 2},
};

}  // namespace

// A full disk is no damaged file: a sound database opens for reading, with
// every commit there is, its log's index kept in memory; only writing
// fails, and changes nothing. A database that cannot be opened at all for
// want of room says so.
TEST(PrivateDatabase, OnAFullDiskASoundDatabaseOpensForReading) {
    TempDevice device;
    if (!run_on_small_disk("PrivateDatabase.OnAFullDiskWork", device.root() / "small", 1 << 20)) {
        GTEST_SKIP() << kNoSmallDisk;
    }
}

// The work of the test above, on its small disk.
TEST(PrivateDatabase, OnAFullDiskWork) {
    if (!on_small_disk_run()) {
        GTEST_SKIP() << "run by OnAFullDiskASoundDatabaseOpensForReading";
    }
    const std::optional<fs::path> disk = enter_small_disk();
    if (!disk) {
        GTEST_SKIP() << kNoSmallDisk;
    }
    for (const LeftAs& left : kLeftAs) {
        SCOPED_TRACE(left.name);
        const fs::path file = *disk / (std::string(left.name) + ".db");
        {
            const Connection writer = connection(open_private_database(file, kSchema, 1));
            ASSERT_NE(writer, nullptr);
            insert_row(writer.get());
        }
        left.leave(file);
    }
    fs::create_directory(*disk / "garbage");
    std::ofstream(*disk / "garbage" / "data.db") << std::string(8192, 'x');
    ASSERT_TRUE(fill_disk(*disk));

    for (const LeftAs& left : kLeftAs) {
        SCOPED_TRACE(left.name);
        // Closing the last connection of a database frees its log's space.
        ASSERT_TRUE(fill_disk(*disk));
        const fs::path file = *disk / (std::string(left.name) + ".db");
        DatabaseAccess access = DatabaseAccess::unreadable;
        const Connection db = connection(open_private_database(file, kSchema, 1, &access));
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(access, left.access);
        EXPECT_EQ(count_rows(db.get()), left.rows);
        // Another connection of the process reads as well.
        const Connection second = connection(open_private_database(file, kSchema, 1));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(count_rows(second.get()), left.rows);
        if (access == DatabaseAccess::read_only) {
            EXPECT_EQ(
                sqlite3_exec(db.get(), "INSERT INTO t VALUES (3)", nullptr, nullptr, nullptr) &
                    0xFF,
                SQLITE_READONLY);
            EXPECT_EQ(count_rows(db.get()), left.rows);
        }
    }
    struct NotOpen {
        const char* name;
        fs::path file;
        DatabaseAccess access;
    };
    const NotOpen not_open[] = {
        {"new", *disk / "new.db", DatabaseAccess::disk_full},
        {"garbage", *disk / "garbage" / "data.db", DatabaseAccess::unreadable},
    };
    ASSERT_TRUE(fill_disk(*disk));
    for (const NotOpen& c : not_open) {
        DatabaseAccess access = DatabaseAccess::read_write;
        EXPECT_EQ(connection(open_private_database(c.file, kSchema, 1, &access)), nullptr)
            << c.name;
        EXPECT_EQ(access, c.access) << c.name;
    }

    // A connection that reads only writes again once the disk has room.
    static constexpr const char* kQueries[] = {"INSERT INTO t VALUES (4)"};
    platform::SqliteConnection kept;
    ASSERT_TRUE(kept.open(*disk / "closed.db", kSchema, 1, kQueries));
    EXPECT_EQ(kept.access(), DatabaseAccess::read_only);
    EXPECT_FALSE(kept.write([&] { return kept.run(0); }));
    EXPECT_TRUE(kept.lacks_room());
    fs::remove(*disk / "filler");
    EXPECT_TRUE(kept.write([&] { return kept.run(0); }));
    EXPECT_EQ(kept.access(), DatabaseAccess::read_write);
    EXPECT_FALSE(kept.lacks_room());
    EXPECT_EQ(count_rows(kept.db()), 2);
}
