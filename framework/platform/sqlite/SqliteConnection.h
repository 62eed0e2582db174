#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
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
    // per schema version and prepares the statements, indexed as given (the
    // queries must last as long as the connection: they are prepared again
    // when it opens again). On a full disk the file may open for reading
    // only (see open_private_database): each write then opens it again
    // first, for writing when the disk has room by then, and fails when it
    // still has none.
    bool open(const std::filesystem::path& file, const std::string& schema, int schema_version,
              std::span<const char* const> queries);
    void close();
    bool is_open() const { return db_ != nullptr; }
    // How the last open went.
    DatabaseAccess access() const { return access_; }
    // The disk had no room for the last write, or to open the file for
    // writing.
    bool lacks_room() const { return access_ == DatabaseAccess::read_only || write_lacked_room_; }
    // How many times the connection was opened: one opened again for a
    // write has new statements and a data version of its own.
    uint64_t opens() const { return opens_; }
    sqlite3* db() const { return db_; }

    // A connection that is closed (a reopen failed) has no statements: every
    // use of one then fails like a statement that finds nothing.
    StatementUse use(size_t query) {
        return StatementUse(query < statements_.size() ? statements_[query] : nullptr);
    }
    // Runs a statement that returns no rows.
    bool run(size_t query) { return use(query).done(); }
    // A statement made up at run time, prepared on its first use and kept
    // until the connection closes; null when it does not compile.
    sqlite3_stmt* prepared(const std::string& sql);

    // Runs work in one write transaction, taken at its start so that it
    // never fails half-way on another process's write: committed when work
    // returns true, rolled back otherwise. True when work succeeded and the
    // commit did.
    template <typename Work>
    bool write(Work&& work) {
        end_held_read();
        regain_writing();
        write_lacked_room_ = false;
        if (!is_open() || !begin_write()) {
            write_lacked_room_ = is_open() && failed_for_room(db_);
            return false;
        }
        if (work() && step(kCommit)) {
            return true;
        }
        // Taken before the rollback, which clears the error.
        write_lacked_room_ = failed_for_room(db_);
        step(kRollback);
        return false;
    }
    // Runs work in one read transaction, so that all it reads comes from one
    // snapshot; what work returns.
    template <typename Work>
    bool read(Work&& work) {
        if (read_held_) {
            return work();
        }
        if (!is_open() || !step(kBeginRead)) {
            return false;
        }
        const bool done = work();
        step(kCommit);
        return done;
    }

    // Opens a read transaction that the following reads share, so that a
    // run of reads takes the file's locks once and sees one snapshot; it
    // stays until end_held_read or the next write. Nothing when one is held.
    void hold_read() {
        if (!read_held_ && is_open()) {
            read_held_ = step(kBeginRead);
        }
    }
    void end_held_read() {
        if (read_held_) {
            step(kCommit);
            read_held_ = false;
        }
    }

private:
    enum Transaction { kBeginWrite, kBeginRead, kCommit, kRollback, kTransactionCount };
    bool step(Transaction statement) { return StatementUse(transaction_[statement]).done(); }
    // Takes the write lock, waiting for other writers for as long as a
    // burst of them may take.
    bool begin_write();
    // A connection that reads only because the disk was full is opened
    // again, for writing when the disk has room by now.
    void regain_writing();

    sqlite3* db_ = nullptr;
    DatabaseAccess access_ = DatabaseAccess::unreadable;
    bool write_lacked_room_ = false;
    uint64_t opens_ = 0;
    // What the last open was given, for opening again.
    std::filesystem::path file_;
    std::string schema_;
    int schema_version_ = 0;
    std::span<const char* const> queries_;
    std::vector<sqlite3_stmt*> statements_;
    std::array<sqlite3_stmt*, kTransactionCount> transaction_{};
    std::map<std::string, sqlite3_stmt*> prepared_;
    bool read_held_ = false;
};

}  // namespace platform
