#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/PellowTexts.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/message_db/MessageDatabase.h"
#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/Unicode.h"

// A device for Pellow's benchmarks: the program's built content (skins,
// languages, smileys) installed where the program finds it, and messages.db
// filled with SQLite itself in one transaction (filling through the store,
// one commit a message, would take minutes), and contacts in its address
// book when asked.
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
    // The texts take turns (see PellowTexts); by default a short one with a
    // smiley, one with a web address, one of a full SMS's length, one with a
    // phone number.
    bool fill(int messages, int parties, int step_seconds, const PellowTexts& texts = kLatinTexts) {
        sqlite3* db = nullptr;
        if (sqlite3_open(platform::MessageDatabase::current_file().c_str(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
        sqlite3_busy_timeout(db, 5000);
        const std::string inbox = folder(platform::FolderKind::Inbox);
        const std::string sent = folder(platform::FolderKind::SentItems);
        const std::string party = "printf('+7912%07d', i % " + std::to_string(parties) + ")";
        const std::string time =
            "134170743670000000 + i * " + std::to_string(int64_t{step_seconds} * 10'000'000);
        const bool done =
            exec(db, "BEGIN") &&
            exec(db, "CREATE TEMP TABLE texts (k INTEGER PRIMARY KEY, text TEXT NOT NULL)") &&
            insert_texts(db, texts.messages) &&
            exec(db, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                         std::to_string(messages - 1) +
                         ") INSERT INTO messages (folder, position, flags, subject, delivery_time,"
                         " modification_time, sender_name, sender_address, message_class,"
                         " report_requested, status, sms_unicode, submitted) SELECT"
                         " CASE WHEN i % 10 < 7 THEN " +
                         inbox + " ELSE " + sent +
                         " END, i, CASE WHEN i % 10 < 7 THEN 1 ELSE 33 END,"
                         " replace(replace((SELECT text FROM texts WHERE k = i % " +
                         std::to_string(texts.messages.size()) + "), '{h}', i % 24), '{i}', i), " +
                         time + ", " + time + ", '', " + party +
                         ", 'IPM.SMStext', 0, 0, 1, 0 FROM n") &&
            exec(db,
                 "INSERT INTO recipients (message, position, type, address_type, name,"
                 " address) SELECT id, 0, 1, 'SMS', '', sender_address FROM messages"
                 " WHERE (flags & 32) != 0") &&
            exec(db,
                 "UPDATE messages SET sender_name = NULL, sender_address = NULL"
                 " WHERE (flags & 32) != 0") &&
            exec(db, "DROP TABLE texts") && exec(db, "COMMIT");
        sqlite3_close(db);
        return done;
    }

    // A contact in the address book for each of the first `parties` parties
    // of fill, named from the texts' names, with the party's number as its
    // mobile number.
    bool add_contacts(int parties, const PellowTexts& texts) {
        platform::PimStore* pim = platform::PimStore::current();
        if (!pim) {
            return false;
        }
        for (int i = 0; i < parties; ++i) {
            char number[32];
            std::snprintf(number, sizeof number, "+7912%07d", i);
            const platform::PimValue values[] = {
                {platform::kContactFirstName, 0, 0, texts.first_names[i % 8]},
                {platform::kContactLastName, 0, 0, texts.last_names[(i / 8) % 8]},
                {platform::kContactMobileTel, 0, 0, platform::utf8_to_utf16(number)},
            };
            if (pim->add(platform::kContactsFolder, values) == 0) {
                return false;
            }
        }
        return true;
    }

private:
    static std::string folder(platform::FolderKind kind) {
        return std::to_string(platform::MessageDatabase::current()->sms_folder(kind).value_or(0));
    }
    // The texts into the temporary table, each bound as a parameter.
    static bool insert_texts(sqlite3* db, const std::vector<WString>& texts) {
        sqlite3_stmt* insert = nullptr;
        bool done = sqlite3_prepare_v2(db, "INSERT INTO texts (k, text) VALUES (?, ?)", -1, &insert,
                                       nullptr) == SQLITE_OK;
        for (size_t k = 0; done && k < texts.size(); ++k) {
            done = sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(k)) == SQLITE_OK &&
                   sqlite3_bind_text16(insert, 2, texts[k].data(),
                                       static_cast<int>(texts[k].size() * sizeof(char16_t)),
                                       SQLITE_TRANSIENT) == SQLITE_OK &&
                   sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
        }
        sqlite3_finalize(insert);
        return done;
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
