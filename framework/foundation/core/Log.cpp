#include "framework/foundation/core/Log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "framework/foundation/io/File.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"

namespace foundation {

namespace {

constexpr int kFatalExitCode = 1;

// Lines logged while a start does not yet know whether it is the program's
// first instance: kept until it does.
class HeldLog : public OutputStream {
public:
    void write(const WChar* first, const WChar* last) override { text.append(first, last); }
    void flush() override {}

    WString text;
};

struct LogState {
    std::mutex mutex;
    std::shared_ptr<OutputStream> stream;
    std::atomic<bool> on{false};
    unsigned device_generation = 0;
    // Until the instance is known, lines go to a HeldLog.
    bool holding = false;
    // Whether switching the log on starts the file afresh. A start that hands
    // its command line over shares the running instance's log and only ever
    // appends to it.
    bool starts_fresh = true;
};

LogState& state() {
    // Never destroyed: the log must work until the process ends, also from
    // static destructors.
    static LogState* log = new LogState;
    return *log;
}

WString log_path() {
    return u"/Temp/" + expand_path(u"%app_name%.txt");
}

bool registry_says_on() {
    uint32_t value = 0;
    return registry_read_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", value) && value != 0;
}

}  // namespace

namespace {

// An empty file at path, so that a fresh log starts there.
WStringView emptied(WStringView path) {
    File(path, 1).close();
    return path;
}

}  // namespace

// Opened for appending in either case: every write lands at the end of the
// file, also after lines that a later start of the program appended.
LogFileStream::LogFileStream(WStringView path, bool fresh)
    : TextFileWriter(fresh ? emptied(path) : path, 2) {}

void LogFileStream::write(const WChar* first, const WChar* last) {
    MutexUnlocker lock(mutex_);
    TextFileWriter::write(first, last);
}

void LogFileStream::flush() {
    MutexUnlocker lock(mutex_);
    TextFileWriter::flush();
}

LogStreamRef log_stream() {
    const bool on = registry_says_on();
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    // A process that moves to another device (the tool, tests) logs there.
    const unsigned generation = platform::Device::generation();
    if (!log.stream || on != log.on.load() || generation != log.device_generation) {
        log.on = on;
        log.device_generation = generation;
        if (on && log.holding) {
            log.stream = std::make_shared<HeldLog>();
        } else if (on) {
            log.stream = std::make_shared<LogFileStream>(log_path(), log.starts_fresh);
        } else {
            log.stream = std::make_shared<NullOutputStream>();
        }
    }
    return LogStreamRef(log.stream);
}

void hold_log_until_instance_known() {
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    log.holding = true;
    log.stream.reset();
}

void release_held_log(bool first_instance) {
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    if (!log.holding) {
        return;
    }
    log.holding = false;
    log.starts_fresh = first_instance;
    const auto held = std::dynamic_pointer_cast<HeldLog>(log.stream);
    log.stream.reset();
    if (held && log.on) {
        log.stream = std::make_shared<LogFileStream>(log_path(), log.starts_fresh);
        log.stream->write(held->text.data(), held->text.data() + held->text.size());
    }
}

bool log_is_on() {
    return state().on.load();
}

void fatal_error(const char* where, const char* message) {
    // A fatal report raised while writing one (the log's own path can be the
    // broken invariant) goes to standard error only.
    static std::atomic<bool> reporting{false};
    if (!reporting.exchange(true)) {
        const LogStreamRef log = log_stream();
        log << "Gluck: " << message << " @ " << where << "\n";
        log.stream().flush();
    }
    std::fprintf(stderr, "Gluck: %s @ %s\n", message, where);
    std::fflush(stderr);
    _exit(kFatalExitCode);
}

}  // namespace foundation
