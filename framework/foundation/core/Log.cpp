#include "framework/foundation/core/Log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "framework/foundation/system/Paths.h"
#include "framework/foundation/system/Registry.h"
#include "framework/platform/device/Device.h"

namespace {

constexpr int kFatalExitCode = 1;

struct LogState {
    std::mutex mutex;
    std::shared_ptr<OutputStream> stream;
    std::atomic<bool> on{false};
    unsigned device_generation = 0;
};

LogState& state() {
    // Never destroyed: the log must work until the process ends, also from
    // static destructors.
    static LogState* log = new LogState;
    return *log;
}

bool registry_says_on() {
    uint32_t value = 0;
    return registry_read_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", value) && value != 0;
}

}  // namespace

LogFileStream::LogFileStream(WStringView path) : TextFileWriter(path, 1) {}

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
        if (on) {
            log.stream =
                std::make_shared<LogFileStream>(u"/Temp/" + expand_path(u"%app_name%.txt"));
        } else {
            log.stream = std::make_shared<NullOutputStream>();
        }
    }
    return LogStreamRef(log.stream);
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
