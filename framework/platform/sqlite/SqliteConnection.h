#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One statement in use: bound on the way in, reset when the use ends, so no
// read transaction stays open between calls (it would pin an old snapshot
// and keep other processes' writes from being checkpointed).
class SqliteStatementUse {
public:
    explicit SqliteStatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~SqliteStatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    SqliteStatementUse(const SqliteStatementUse&) = delete;
    SqliteStatementUse& operator=(const SqliteStatementUse&) = delete;

    void bind(int index, int64_t number) { sqlite3_bind_int64(statement_, index, number); }
    // The text must outlive the use.
    void bind(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
    }
    void bind(int index, const std::optional<std::string>& text) {
        if (text) {
            bind(index, *text);
        } else {
            sqlite3_bind_null(statement_, index);
        }
    }
    void bind(int index, const std::optional<int64_t>& number) {
        if (number) {
            bind(index, *number);
        } else {
            sqlite3_bind_null(statement_, index);
        }
    }
    int step() { return sqlite3_step(statement_); }
    bool done() { return step() == SQLITE_DONE; }

    bool is_null(int column) const {
        return sqlite3_column_type(statement_, column) == SQLITE_NULL;
    }
    int64_t number(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const {
        const auto* data = sqlite3_column_text(statement_, column);
        return data ? std::string(reinterpret_cast<const char*>(data),
                                  sqlite3_column_bytes(statement_, column))
                    : std::string();
    }
    std::optional<std::string> optional_text(int column) const {
        return is_null(column) ? std::nullopt : std::optional<std::string>(text(column));
    }
    std::optional<int64_t> optional_number(int column) const {
        return is_null(column) ? std::nullopt : std::optional<int64_t>(number(column));
    }

private:
    sqlite3_stmt* statement_;
};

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

    SqliteStatementUse use(size_t query) { return SqliteStatementUse(statements_[query]); }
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
