#include "framework/platform/sqlite/SqliteConnection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/platform/device/RegularFile.h"

namespace platform {
namespace {

// Writers of other processes hold the database only for the few
// milliseconds of one transaction; waiting this long rides out any burst.
constexpr int kBusyTimeoutMs = 5000;

// Creates the file 0600 before SQLite sees it; a file left wider by someone
// else is narrowed; anything but a regular file is refused.
bool prepare_private_file(const std::filesystem::path& file) {
    const int fd = open_regular_file(file, O_RDWR | O_CREAT | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) {
        fchmod(fd, 0600);
    }
    ::close(fd);
    return true;
}

bool enable_wal(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const auto* mode = sqlite3_column_text(statement, 0);
        wal = mode && std::string(reinterpret_cast<const char*>(mode)) == "wal";
    }
    sqlite3_finalize(statement);
    return wal;
}

// The schema is made once per database; the version check keeps later opens
// from taking the write lock.
bool ensure_schema(SqliteConnection& connection, const char* schema, int version) {
    if (connection.read_number("PRAGMA user_version").value_or(0) >= version) {
        return true;
    }
    sqlite3* db = connection.db();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    const std::string set_version = "PRAGMA user_version = " + std::to_string(version);
    if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, set_version.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// Several programs may open a new database at once: switching it to the
// write-ahead log can report it busy without waiting, so the set-up is tried
// again for as long as a write would wait.
bool configure_with_retries(SqliteConnection& connection, const char* schema, int version) {
    constexpr int kPauseMs = 10;
    sqlite3* db = connection.db();
    for (int waited = 0;; waited += kPauseMs) {
        if (enable_wal(db) &&
            sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) ==
                SQLITE_OK &&
            ensure_schema(connection, schema, version)) {
            return true;
        }
        const int code = sqlite3_errcode(db);
        if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || waited >= kBusyTimeoutMs) {
            return false;
        }
        sqlite3_sleep(kPauseMs);
    }
}

}  // namespace

bool SqliteConnection::open(const std::filesystem::path& file, const char* schema,
                            int schema_version, const std::vector<const char*>& queries) {
    close();
    if (!prepare_private_file(file)) {
        return false;
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (!configure_with_retries(*this, schema, schema_version)) {
        close();
        return false;
    }
    statements_.assign(queries.size(), nullptr);
    for (size_t i = 0; i < queries.size(); ++i) {
        if (sqlite3_prepare_v3(db_, queries[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i],
                               nullptr) != SQLITE_OK) {
            close();
            return false;
        }
    }
    return true;
}

void SqliteConnection::close() {
    for (auto& statement : statements_) {
        sqlite3_finalize(statement);
    }
    statements_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
}

std::optional<int64_t> SqliteConnection::read_number(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::optional<int64_t> value;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

}  // namespace platform
