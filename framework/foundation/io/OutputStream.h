#pragma once

#include "framework/foundation/core/Point.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// A sink for wide text. Every text the system writes (log, device log,
// exports, the keyboard's files) goes through one.
class OutputStream {
public:
    virtual ~OutputStream() = default;
    // Writes the characters of [first, last).
    virtual void write(const WChar* first, const WChar* last) = 0;
    virtual void flush() = 0;
};

// Discards everything: the log while logging is off.
class NullOutputStream : public OutputStream {
public:
    void write(const WChar*, const WChar*) override {}
    void flush() override {}
};

// Insertion operators; each writes one value and returns the stream, so that
// calls chain: stream << "took " << ms << " ms\n".
OutputStream& operator<<(OutputStream& out, const WChar* text);
OutputStream& operator<<(OutputStream& out, const WString& text);
OutputStream& operator<<(OutputStream& out, WStringView text);
OutputStream& operator<<(OutputStream& out, const char* text);
OutputStream& operator<<(OutputStream& out, int value);
OutputStream& operator<<(OutputStream& out, double value);
OutputStream& operator<<(OutputStream& out, bool value);
OutputStream& operator<<(OutputStream& out, const Point& point);

}  // namespace foundation
