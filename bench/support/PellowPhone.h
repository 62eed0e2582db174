#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/support/BenchDevice.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/message_db/MessageDatabase.h"

// A device for Pellow's benchmarks: the program's built content (skins,
// languages, smileys) installed where the program finds it, and messages.db
// filled with SQLite itself in one transaction (filling through the store,
// one commit a message, would take minutes).
class PellowPhone {
public:
    static constexpr const char16_t* kFolder = u"\\Program Files\\Ostrel\\Pellow\\";

    explicit PellowPhone(const std::filesystem::path& content) {
        setenv("OSTREL_DISPLAY", "headless", 1);
        foundation::set_app_path(u"\\Program Files\\Ostrel\\Pellow\\Pellow.exe");
        const std::filesystem::path installed = device_.root() / "fs/Program Files/Ostrel/Pellow";
        std::filesystem::create_directories(installed);
        std::error_code ec;
        std::filesystem::copy(content, installed, std::filesystem::copy_options::recursive, ec);
        installed_ = !ec;
    }

    bool installed() const { return installed_; }
    const std::filesystem::path& root() const { return device_.root(); }

    // `messages` messages with parties numbered by the row modulo `parties`,
    // one every `step_seconds`: seven in ten received (read), the rest sent.
    // The texts take turns: a short one with a smiley, one with a web
    // address, one of a full SMS's length, one with a phone number.
    bool fill(int messages, int parties, int step_seconds) {
        sqlite3* db = nullptr;
        if (sqlite3_open(platform::MessageDatabase::current_file().c_str(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
        sqlite3_busy_timeout(db, 5000);
        const std::string inbox = folder(platform::FolderKind::Inbox);
        const std::string sent = folder(platform::FolderKind::SentItems);
        const std::string party = "printf('+7912%07d', i % " + std::to_string(parties) + ")";
        const bool done =
            exec(db, "BEGIN") &&
            exec(db, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                         std::to_string(messages - 1) +
                         ") INSERT INTO messages (folder, position, flags, subject, delivery_time,"
                         " modification_time, sender_name, sender_address, message_class,"
                         " report_requested, status, sms_unicode, submitted) SELECT"
                         " CASE WHEN i % 10 < 7 THEN " +
                         inbox + " ELSE " + sent +
                         " END, i, CASE WHEN i % 10 < 7 THEN 1 ELSE 33 END,"
                         " CASE i % 4"
                         " WHEN 0 THEN 'See you at ' || (i % 24) || ' o''clock :)'"
                         " WHEN 1 THEN 'The photos are on www.example.org/album' || i || ' ;)'"
                         " WHEN 2 THEN 'Thanks for the photos from the weekend! The lake looked"
                         " great and the kids clearly had fun. Are we still on for dinner on"
                         " Friday? Let me know what time works :D'"
                         " ELSE 'Call me back on +7 912 345 67 89 when you can, message ' || i END,"
                         " 134170743670000000 + i * " +
                         std::to_string(int64_t{step_seconds} * 10'000'000) +
                         ", 134170743670000000 + i * " +
                         std::to_string(int64_t{step_seconds} * 10'000'000) + ", '', " + party +
                         ", 'IPM.SMStext', 0, 0, 1, 0 FROM n") &&
            exec(db,
                 "INSERT INTO recipients (message, position, type, address_type, name,"
                 " address) SELECT id, 0, 1, 'SMS', '', sender_address FROM messages"
                 " WHERE (flags & 32) != 0") &&
            exec(db,
                 "UPDATE messages SET sender_name = NULL, sender_address = NULL"
                 " WHERE (flags & 32) != 0") &&
            exec(db, "COMMIT");
        sqlite3_close(db);
        return done;
    }

private:
    static std::string folder(platform::FolderKind kind) {
        return std::to_string(platform::MessageDatabase::current()->sms_folder(kind).value_or(0));
    }
    static bool exec(sqlite3* db, const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", error ? error : "sqlite error");
            sqlite3_free(error);
            return false;
        }
        return true;
    }

    BenchDevice device_;
    bool installed_{false};
};
