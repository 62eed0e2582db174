// Reading the entry ids of a folder of 100,000 messages the way the SMS
// program does (a fresh contents table per window of 1000 rows, a seek to
// the window's first row, one query of 1000 rows) against the floor: one
// prepared SQLite SELECT stepping over the same ids.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "bench/support/BenchDevice.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/mapi/MapiBufferGuard.h"
#include "framework/foundation/mapi/MapiInitGuard.h"
#include "framework/foundation/mapi/MapiSession.h"
#include "framework/foundation/mapi/MessageStores.h"
#include "framework/foundation/mapi/RowSetGuard.h"
#include "framework/platform/message_db/MessageDatabase.h"

using namespace foundation;

namespace {

constexpr int kMessages = 100'000;
constexpr int kWindow = 1000;

// A device whose SMS Inbox holds kMessages read messages, written in one
// transaction (filling through the store, one commit each, would take long).
class FilledDevice {
public:
    // Members are built before this body runs, so the bench device exists when the message
    // database is asked for its Inbox; if no Inbox folder is found, folder id 0 is used for the
    // fill and the scan.
    FilledDevice() {
        auto* database = platform::MessageDatabase::current();
        inbox_ = database->sms_folder(platform::FolderKind::Inbox).value_or(0);
        sqlite3_open(platform::MessageDatabase::current_file().c_str(), &db_);
        // This second connection to the database file may meet a lock held by the message
        // database; it waits up to 5 s instead of failing at once.
        sqlite3_busy_timeout(db_, 5000);
        // The recursive query counts i from 1 to kMessages, and each row gets position i, so ORDER
        // BY position returns the ids in the order they were inserted.
        const std::string fill =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kMessages) +
            ") INSERT INTO messages (folder, position, flags, subject, modification_time,"
            " message_class, report_requested, status, sms_unicode, submitted)"
            " SELECT " +
            std::to_string(inbox_) + ", i, 1, 'text', 0, 'IPM.SMStext', 0, 0, 0, 0 FROM n;";
        sqlite3_exec(db_, fill.c_str(), nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "SELECT id FROM messages WHERE folder = ?1 ORDER BY position", -1,
                           &select_, nullptr);
    }
    ~FilledDevice() {
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    // Binds the Inbox, steps over every row and sums the ids so the work can't be optimised away,
    // then resets the statement so the next iteration can step it again.
    int64_t bare_scan() {
        sqlite3_bind_int64(select_, 1, inbox_);
        int64_t sum = 0;
        while (sqlite3_step(select_) == SQLITE_ROW) {
            sum += sqlite3_column_int64(select_, 0);
        }
        sqlite3_reset(select_);
        return sum;
    }

private:
    // Destroyed only after the destructor body has finalised the statement and closed db_.
    BenchDevice device_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    int64_t inbox_ = 0;
};

// The fill runs once, on the first benchmark that asks, and both benchmarks then read the same
// rows.
FilledDevice& device() {
    static FilledDevice instance;
    return instance;
}

void BM_BareScan(benchmark::State& state) {
    FilledDevice& filled = device();
    for (auto _ : state) {
        benchmark::DoNotOptimize(filled.bare_scan());
    }
    // Both benchmarks count kMessages items per iteration, so their item rates compare directly.
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_BareScan)->Unit(benchmark::kMillisecond);

void BM_IdWindows(benchmark::State& state) {
    // Called only so that the fill has happened before the MAPI session opens the store.
    device();
    const MapiInitGuard init(!failed(mapi_initialize()));
    MapiSession session;
    std::unique_ptr<MapiStore> store;
    find_message_store(*session.get(), u"SMS", nullptr, store);
    MapiBufferGuard values;
    // Reads the SMS store's Inbox entry id, which the next step opens as a folder.
    store->get_props({mapi::kInboxEntryId}, values.out());
    std::unique_ptr<MapiFolder> inbox;
    store->open_entry(*values->values[0].binary_value(mapi::kInboxEntryId), inbox);
    for (auto _ : state) {
        size_t bytes = 0;
        // index takes the values 0, 1000, … 99,000, that is 100 windows; each one opens a new
        // contents table and seeks from the beginning to its first row.
        for (int index = 0; index < kMessages; index += kWindow) {
            std::unique_ptr<MapiTable> table;
            inbox->get_contents_table(0, table);
            table->seek_row(mapi::Bookmark::Beginning, index, nullptr);
            RowSetGuard rows;
            table->query_rows(kWindow, 0, rows.out());
            for (size_t row = 0; row < rows->size(); ++row) {
                // The entry-id sizes are summed so that every row returned is actually read.
                bytes += (*rows)[row][0].binary_value(mapi::kEntryId)->size();
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_IdWindows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // After the runs, prints BM_IdWindows's time as a ratio to BM_BareScan's.
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_ratio("id windows", "BM_IdWindows", "BM_BareScan", "bare SQLite scan");
    });
}
