#include "framework/platform/sqlite/PrivateDatabase.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <optional>
#include <string>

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

bool lacks_room(int code, int system_error) {
    const int primary = code & 0xFF;
    return primary == SQLITE_FULL || ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) &&
                                      (system_error == ENOSPC || system_error == EDQUOT));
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

// Why a step of the set-up failed: SQLite's extended result and the
// system's error behind it, taken before anything else runs on the
// connection (a rollback would clear them).
struct Failure {
    int code = SQLITE_ERROR;
    int system_error = 0;

    int primary() const { return code & 0xFF; }
    bool busy() const { return primary() == SQLITE_BUSY || primary() == SQLITE_LOCKED; }
    // The disk, or the user's share of it, has no room: for the database,
    // its log, or the log's index (SQLITE_IOERR_SHMSIZE when the -shm file
    // cannot be given its blocks).
    bool disk_full() const { return lacks_room(code, system_error); }
};

Failure failure_of(sqlite3* db) {
    const int code = sqlite3_extended_errcode(db);
    // A step that failed without an error (the journal mode did not change)
    // is a failure all the same.
    return Failure{code == SQLITE_OK ? SQLITE_ERROR : code, sqlite3_system_errno(db)};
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

// Nothing when the database is set up.
std::optional<Failure> configure(sqlite3* db, const std::string& schema, int version) {
    if (!enable_wal(db) ||
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failure_of(db);
    }
    // The version check keeps later opens from taking the write lock.
    if (read_int(db, "PRAGMA user_version") >= version) {
        return std::nullopt;
    }
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failure_of(db);
    }
    const std::string set_version = "PRAGMA user_version = " + std::to_string(version);
    if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, set_version.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const Failure failure = failure_of(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }
    return std::nullopt;
}

// Several programs may open a new database at once: switching it to the
// write-ahead log can report it busy without waiting, so the set-up is
// tried again for as long as a write would wait.
std::optional<Failure> configure_with_retries(sqlite3* db, const std::string& schema, int version) {
    constexpr int kPauseMs = 10;
    for (int waited = 0;; waited += kPauseMs) {
        const std::optional<Failure> failure = configure(db, schema, version);
        if (!failure || !failure->busy() || waited >= kBusyTimeoutMs) {
            return failure;
        }
        sqlite3_sleep(kPauseMs);
    }
}

sqlite3* open_for_writing(const std::filesystem::path& file, const std::string& schema, int version,
                          Failure& failure) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        failure = db ? failure_of(db) : Failure{SQLITE_NOMEM};
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (const std::optional<Failure> failed = configure_with_retries(db, schema, version)) {
        failure = *failed;
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The file as an SQLite URI: every byte but the unreserved ones and the
// slashes is escaped, so that no character of the path is taken for a
// parameter.
std::string file_uri(const std::filesystem::path& file) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : file.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

// A connection that only reads, with the log's index in its own memory:
// SQLite does so for a -shm file it is told is read-only (readonly_shm) and
// that no other process has set up, and maps it as it is when another has.
// The file must be there for that; an empty one, as SQLite itself makes it
// first, needs no blocks. An existing one is not opened here (see
// prepare_private_file). Null when the database cannot be read or lacks its
// schema, which would have to be written.
sqlite3* open_for_reading(const std::filesystem::path& file, int version) {
    const int fd =
        open_regular_file(file.string() + "-shm", O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (fd >= 0) {
        ::close(fd);
    }
    sqlite3* db = nullptr;
    const int flags =
        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI;
    const std::string uri = file_uri(file) + "?readonly_shm=1";
    if (sqlite3_open_v2(uri.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (read_int(db, "PRAGMA user_version") < version) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

bool failed_for_room(sqlite3* db) {
    return lacks_room(sqlite3_extended_errcode(db), sqlite3_system_errno(db));
}

sqlite3* open_private_database(const std::filesystem::path& file, const std::string& schema,
                               int version, DatabaseAccess* access) {
    DatabaseAccess how = DatabaseAccess::unreadable;
    sqlite3* db = nullptr;
    if (!prepare_private_file(file)) {
        if (errno == ENOSPC || errno == EDQUOT) {
            how = DatabaseAccess::disk_full;
        }
    } else {
        Failure failure;
        db = open_for_writing(file, schema, version, failure);
        if (db) {
            how = DatabaseAccess::read_write;
        } else if (failure.disk_full()) {
            db = open_for_reading(file, version);
            how = db ? DatabaseAccess::read_only : DatabaseAccess::disk_full;
        }
    }
    if (access) {
        *access = how;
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
