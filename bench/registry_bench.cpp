// Reading a DWORD through the registry functions against the floor: a bare
// prepared SQLite SELECT of the same row from a hand-made table. The log reads
// its switch this way on every call, so the overhead above SQLite matters.
// Writing one against a bare upsert of the row: a write also reads the value
// it replaces and the registrations watching it.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/support/BenchDevice.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"

using namespace foundation;

namespace {

constexpr char16_t kKey[] = u"HKEY_CURRENT_USER\\Software\\Ostrel";

BenchDevice& device() {
    static BenchDevice instance;
    return instance;
}

// The same row in the simplest table that can hold it, read by one
// prepared statement with the same two text parameters.
class BareTable {
public:
    BareTable() {
        const auto file = device().root() / "bare.db";
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(
            db_,
            "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
            "CREATE TABLE t (path TEXT, name TEXT, value INTEGER, PRIMARY KEY (path, name));"
            "INSERT INTO t VALUES ('hkey_current_user\\software\\ostrel', 'log', 1);",
            nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "SELECT value FROM t WHERE path = ?1 AND name = ?2", -1, &select_,
                           nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO t VALUES (?1, ?2, ?3)"
                           " ON CONFLICT (path, name) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr);
    }
    ~BareTable() {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    bool read(const std::string& path, const std::string& name, int& out) {
        sqlite3_bind_text(select_, 1, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
        sqlite3_bind_text(select_, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        const bool found = sqlite3_step(select_) == SQLITE_ROW;
        if (found) {
            out = sqlite3_column_int(select_, 0);
        }
        sqlite3_reset(select_);
        return found;
    }

    bool write(const std::string& path, const std::string& name, int value) {
        sqlite3_bind_text(upsert_, 1, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, value);
        const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return done;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

void registry_existing(benchmark::State& state) {
    device();
    if (!registry_write_dword(kKey, u"Log", 1)) {
        state.SkipWithError("cannot write the registry");
        return;
    }
    for (auto _ : state) {
        uint32_t value = 0;
        benchmark::DoNotOptimize(registry_read_dword(kKey, u"Log", value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(registry_existing);

void registry_missing(benchmark::State& state) {
    device();
    for (auto _ : state) {
        uint32_t value = 0;
        benchmark::DoNotOptimize(registry_read_dword(kKey, u"Missing", value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(registry_missing);

// A typical log line while logging is off: the switch is read, the values
// formatted and dropped.
void log_line_off(benchmark::State& state) {
    device();
    if (!registry_write_dword(kKey, u"Log", 0)) {
        state.SkipWithError("cannot write the registry");
        return;
    }
    for (auto _ : state) {
        log_stream() << "frame " << 42 << " took " << 0.016 << "\n";
    }
}
BENCHMARK(log_line_off);

void sqlite_existing(benchmark::State& state) {
    static BareTable table;
    const std::string path = "hkey_current_user\\software\\ostrel";
    for (auto _ : state) {
        int value = 0;
        benchmark::DoNotOptimize(table.read(path, "log", value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(sqlite_existing);

void sqlite_missing(benchmark::State& state) {
    static BareTable table;
    const std::string path = "hkey_current_user\\software\\ostrel";
    for (auto _ : state) {
        int value = 0;
        benchmark::DoNotOptimize(table.read(path, "missing", value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(sqlite_missing);

// Each write changes the value, as a count going up and down does.
void registry_write(benchmark::State& state) {
    device();
    uint32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry_write_dword(kKey, u"Count", ++value & 1));
    }
}
BENCHMARK(registry_write);

void sqlite_write(benchmark::State& state) {
    static BareTable table;
    const std::string path = "hkey_current_user\\software\\ostrel";
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.write(path, "count", ++value & 1));
    }
}
BENCHMARK(sqlite_write);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_ratio("existing value", "registry_existing", "sqlite_existing",
                             "bare SQLite");
        reporter.print_ratio("missing value", "registry_missing", "sqlite_missing", "bare SQLite");
        reporter.print_ratio("log line, off", "log_line_off", "sqlite_existing", "bare SQLite");
        reporter.print_ratio("write", "registry_write", "sqlite_write", "bare SQLite");
    });
}
