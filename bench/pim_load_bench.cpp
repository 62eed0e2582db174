// Loading every contact through the contacts session against the floor: one
// prepared SQLite SELECT of the same 27 columns of the same rows, each text
// read once. The shell and the SMS program load the whole address book at
// start, so what the session adds above SQLite is start-up time.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/pim/ContactsSession.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/Unicode.h"

using namespace foundation;

namespace {

// Five thousand rows, so one load reads the 5000 contacts named in the ratio's label below.
constexpr int kContacts = 5000;

// Made on its first call and kept for the run, so the fill and the SQLite reader see the same
// device root.
BenchDevice& device() {
    static BenchDevice instance;
    return instance;
}

// The address book, written once for the whole run.
bool fill_contacts() {
    // The lambda runs once; a failed fill is remembered, so both benchmarks skip without trying
    // again.
    static const bool filled = [] {
        // The device is made before the current store is asked for.
        device();
        platform::PimStore* store = platform::PimStore::current();
        if (!store) {
            return false;
        }
        for (int i = 0; i < kContacts; ++i) {
            const WString n = platform::utf8_to_utf16(std::to_string(i));
            // Five properties per contact; the company is set only when i is a multiple of three
            // (0, 3, 6, ...) and left empty otherwise.
            const platform::PimValue values[] = {
                {platform::kContactFirstName, 0, 0, u"First " + n},
                {platform::kContactLastName, 0, 0, u"Last " + n},
                {platform::kContactMobileTel, 0, 0, u"+49 170 " + n},
                {platform::kContactEmail1, 0, 0, u"person" + n + u"@example.com"},
                {platform::kContactCompany, 0, 0, i % 3 == 0 ? u"Company " + n : WString()},
            };
            // A result of 0 from add counts as failure and ends the fill.
            if (store->add(platform::kContactsFolder, values) == 0) {
                return false;
            }
        }
        return true;
    }();
    return filled;
}

void pim_load_all(benchmark::State& state) {
    if (!fill_contacts()) {
        state.SkipWithError("cannot fill the contacts");
        return;
    }
    // The session is made once, outside the timed loop, and each pass loads into a new empty
    // vector.
    ContactsSession session(nullptr);
    for (auto _ : state) {
        std::vector<ContactInfo> contacts;
        benchmark::DoNotOptimize(session.load_all(contacts));
        benchmark::DoNotOptimize(contacts.data());
    }
}
BENCHMARK(pim_load_all)->Unit(benchmark::kMillisecond);

void sqlite_read_rows(benchmark::State& state) {
    if (!fill_contacts()) {
        state.SkipWithError("cannot fill the contacts");
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open(platform::PimStore::file_in(device().root()).c_str(), &db);
    // The select lists oid, then the column of each contact property id that find_pim_column
    // knows; ids without a column are skipped.
    std::string sql = "SELECT oid";
    for (const uint32_t id : platform::contact_property_ids()) {
        if (const platform::PimColumn* column = platform::find_pim_column(id)) {
            sql += std::string(", ") + column->column;
        }
    }
    sql += " FROM items WHERE folder = ?1 ORDER BY oid";
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
    // Column 0 is oid, read as an integer; every later column is read as text.
    const int columns = sqlite3_column_count(select);
    for (auto _ : state) {
        sqlite3_bind_int(select, 1, platform::kContactsFolder);
        size_t bytes = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(select, 0));
            for (int c = 1; c < columns; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(select, c));
                // Summing the lengths makes each text read count.
                bytes += static_cast<size_t>(sqlite3_column_bytes(select, c));
            }
        }
        // Reset returns the statement to its first row for the next pass.
        sqlite3_reset(select);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(sqlite_read_rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        // Prints how long the session's load takes against the bare SQLite read.
        reporter.print_ratio("load_all 5000", "pim_load_all", "sqlite_read_rows", "bare SQLite");
    });
}
