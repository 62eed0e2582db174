#pragma once

#include <memory>

#include "framework/foundation/core/Mutex.h"
#include "framework/foundation/io/OutputStream.h"
#include "framework/foundation/io/TextFileWriter.h"

namespace foundation {

// The log file: a text file whose writes hold a lock, so that whole ranges
// from different threads do not interleave. Fresh, it starts empty;
// otherwise it goes on after what the file holds.
class LogFileStream : public TextFileWriter {
public:
    LogFileStream(WStringView path, bool fresh);
    void write(const WChar* first, const WChar* last) override;
    void flush() override;

private:
    Mutex mutex_;
};

// What log_stream returns: the current log stream, kept alive for as long as
// the caller's statement runs even if another thread switches logging
// meanwhile. Use it as a stream: log_stream() << "text " << 5 << "\n".
class LogStreamRef {
public:
    explicit LogStreamRef(std::shared_ptr<OutputStream> stream) : stream_(std::move(stream)) {}
    operator OutputStream&() const { return *stream_; }
    OutputStream& stream() const { return *stream_; }
    template <typename T>
    OutputStream& operator<<(const T& value) const {
        return *stream_ << value;
    }

private:
    std::shared_ptr<OutputStream> stream_;
};

// The program's log. The registry value "Log" of the maker's key
// (HKEY_CURRENT_USER\Software\Ostrel) is read on every call: while it is
// non-zero text goes to
// \Temp\<program file name>.txt in the device, created afresh each time logging
// switches on; otherwise it is discarded.
LogStreamRef log_stream();
// Whether the last log_stream call found logging on (no registry read).
bool log_is_on();

// A program's start and its log. The file belongs to the first instance, so
// a start keeps its lines in memory until it knows whether it is that
// instance: the first one then starts the file afresh with them; a start
// that handed its command line over appends them to the running instance's
// log and never empties it, also when logging switches on again.
void hold_log_until_instance_known();
void release_held_log(bool first_instance);

// Writes "Gluck: <message> @ <where>" to the log and to standard error, then
// ends the process at once with a failure exit code.
[[noreturn]] void fatal_error(const char* where, const char* message);

}  // namespace foundation
