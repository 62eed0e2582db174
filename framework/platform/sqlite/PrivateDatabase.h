#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writers of other processes hold a database only for the few milliseconds
// of one transaction (nothing slow, such as starting a program, happens
// while one is held); one wait this long covers the writers in front.
constexpr int kBusyTimeoutMs = 5000;
// How long a writer waits in all for its turn in a burst of writers (the
// busy timeout over again) before it gives up.
constexpr int kWriteWaitMs = 6 * kBusyTimeoutMs;

// How a database of the device opened, or why it did not.
enum class DatabaseAccess {
    // Read and written.
    read_write,
    // Read only, because the disk is full: opening a database of the
    // write-ahead log for writing needs space for the log's index, and a
    // sound file is not to be refused for want of it. SQLite keeps the index
    // in the process's memory instead; every write fails.
    read_only,
    // Not open: the disk is full, and the file could not even be read (or
    // is new, and its schema could not be written).
    disk_full,
    // Not open: no database, damaged, or unreadable.
    unreadable,
};

// Opens (creating when missing, 0600 like its -wal and -shm files) a
// database of the device that several processes read and write at once:
// write-ahead log, synchronous NORMAL (a crash of a program loses nothing,
// only a power cut the last commits), the busy timeout, and the schema run
// once, in one transaction that also sets user_version to version, so later
// opens do not take the write lock. When the disk is too full for that, the
// database is opened for reading when its schema is there. Null when the
// file cannot be opened; `access`, when given, always says how it went.
sqlite3* open_private_database(const std::filesystem::path& file, const std::string& schema,
                               int version, DatabaseAccess* access = nullptr);

// Whether the last failure on the connection came from a full disk (or a
// full share of it): SQLITE_FULL, or an error of the system's that says so
// behind an I/O error or a file that could not be made.
bool failed_for_room(sqlite3* db);

// One statement in use: bound on the way in, reset and unbound when the use
// ends, so no read transaction stays open between calls (an old snapshot
// would keep other processes' writes from being checkpointed).
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        if (statement_) {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    int step() { return sqlite3_step(statement_); }
    bool done() { return step() == SQLITE_DONE; }

    void bind(int index, int64_t number) { sqlite3_bind_int64(statement_, index, number); }
    // The text must outlive the statement's use.
    void bind(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
    }
    void bind(int index, const std::optional<std::string>& text) {
        text ? bind(index, *text) : bind_null(index);
    }
    void bind(int index, const std::optional<int64_t>& number) {
        number ? bind(index, *number) : bind_null(index);
    }
    // A copy of the text is bound.
    void bind_copy(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void bind_null(int index) { sqlite3_bind_null(statement_, index); }
    // The bytes must outlive the statement's use.
    void bind_blob(int index, const std::vector<uint8_t>& bytes) {
        // A zero-length blob still has to be a blob, not NULL.
        static const uint8_t kNothing = 0;
        sqlite3_bind_blob(statement_, index, bytes.empty() ? &kNothing : bytes.data(),
                          static_cast<int>(bytes.size()), SQLITE_STATIC);
    }

    bool is_null(int column) const {
        return sqlite3_column_type(statement_, column) == SQLITE_NULL;
    }
    int64_t number(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const;
    // The text without a copy, valid until the next step or reset.
    std::string_view text_view(int column) const;
    std::optional<std::string> optional_text(int column) const {
        return is_null(column) ? std::nullopt : std::optional<std::string>(text(column));
    }
    std::optional<int64_t> optional_number(int column) const {
        return is_null(column) ? std::nullopt : std::optional<int64_t>(number(column));
    }

private:
    sqlite3_stmt* statement_;
};

}  // namespace platform
