#include "framework/platform/sqlite/PrivateDatabase.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/platform/device/RegularFile.h"

namespace platform {
namespace {

// Creates the file 0600 before SQLite sees it: SQLite gives the -wal and
// -shm files the mode of the database file, so they stay private too. A file
// left wider is narrowed; anything but a regular file is refused. An existing
// file is only looked at, never opened: closing a descriptor of a file drops
// every lock the process holds on it, also those of its other connections,
// and another process would then take itself for the last one and remove the
// write-ahead log under them.
bool prepare_private_file(const std::filesystem::path& file) {
    struct stat info;
    if (lstat(file.c_str(), &info) != 0) {
        const int fd = open_regular_file(file, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        // Made by another program meanwhile.
        if (errno != EEXIST || lstat(file.c_str(), &info) != 0) {
            return false;
        }
    }
    if (!S_ISREG(info.st_mode)) {
        return false;
    }
    return (info.st_mode & 077) == 0 || chmod(file.c_str(), 0600) == 0;
}

int read_int(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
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

bool configure(sqlite3* db, const std::string& schema, int version) {
    if (!enable_wal(db) ||
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    // The version check keeps later opens from taking the write lock.
    if (read_int(db, "PRAGMA user_version") >= version) {
        return true;
    }
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    const std::string set_version = "PRAGMA user_version = " + std::to_string(version);
    if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, set_version.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// Several programs may open a new database at once: switching it to the
// write-ahead log can report it busy without waiting, so the set-up is
// tried again for as long as a write would wait.
bool configure_with_retries(sqlite3* db, const std::string& schema, int version) {
    constexpr int kPauseMs = 10;
    for (int waited = 0;; waited += kPauseMs) {
        if (configure(db, schema, version)) {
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

sqlite3* open_private_database(const std::filesystem::path& file, const std::string& schema,
                               int version) {
    if (!prepare_private_file(file)) {
        return nullptr;
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!configure_with_retries(db, schema, version)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

std::string StatementUse::text(int column) const {
    return std::string(text_view(column));
}

std::string_view StatementUse::text_view(int column) const {
    const auto* data = sqlite3_column_text(statement_, column);
    return data ? std::string_view(reinterpret_cast<const char*>(data),
                                   static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string_view();
}

}  // namespace platform
