#include "framework/foundation/io/OutputStream.h"

#include <string>

#include "framework/foundation/strings/BooleanNames.h"
#include "framework/foundation/strings/Numbers.h"
#include "framework/foundation/strings/Strings.h"

namespace foundation {

namespace {

// Written whole in one write, so that a line from another thread never
// lands inside it; a short text is widened on the stack, so that a log line
// costs no allocation (the status icons' refreshes log on every tick).
void write_narrow(OutputStream& out, std::string_view text) {
    constexpr size_t kOnStack = 256;
    if (text.size() <= kOnStack) {
        WChar wide[kOnStack];
        widen(text.data(), text.data() + text.size(), wide);
        out.write(wide, wide + text.size());
        return;
    }
    WString wide;
    widen(text.data(), text.data() + text.size(), wide);
    out.write(wide.data(), wide.data() + wide.size());
}

}  // namespace

OutputStream& operator<<(OutputStream& out, const WChar* text) {
    if (text) {
        out << WStringView(text);
    }
    return out;
}

OutputStream& operator<<(OutputStream& out, const WString& text) {
    return out << WStringView(text);
}

OutputStream& operator<<(OutputStream& out, WStringView text) {
    if (!text.empty()) {
        out.write(text.data(), text.data() + text.size());
    }
    return out;
}

OutputStream& operator<<(OutputStream& out, const char* text) {
    if (text && *text) {
        write_narrow(out, text);
    }
    return out;
}

OutputStream& operator<<(OutputStream& out, int value) {
    write_narrow(out, format_int(value).text());
    return out;
}

OutputStream& operator<<(OutputStream& out, double value) {
    write_narrow(out, format_double(value).text());
    return out;
}

OutputStream& operator<<(OutputStream& out, bool value) {
    return out << bool_name(value);
}

OutputStream& operator<<(OutputStream& out, const Point& point) {
    return out << point.x << " " << point.y;
}

}  // namespace foundation
