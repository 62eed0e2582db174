#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/platform/sqlite/PrivateDatabase.h"

namespace platform {

// A database file of personal data shared by several processes: created
// 0600 (SQLite gives its -wal and -shm files the same mode), in write-ahead
// log mode, with a busy timeout, its statements prepared once.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection() { close(); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens the file (creating it when missing), runs the schema script once
    // per schema version and prepares the statements, indexed as given.
    bool open(const std::filesystem::path& file, const char* schema, int schema_version,
              const std::vector<const char*>& queries);
    void close();
    bool is_open() const { return db_ != nullptr; }
    sqlite3* db() const { return db_; }

    StatementUse use(size_t query) { return StatementUse(statements_[query]); }
    // Runs a statement that returns no rows.
    bool run(size_t query) { return use(query).done(); }
    // The first column of the first row of a one-off statement; nothing when
    // there is no row.
    std::optional<int64_t> read_number(const char* sql);

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

}  // namespace platform
