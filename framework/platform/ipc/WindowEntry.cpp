/*
 * Writes a window entry as text and reads such text back strictly. format_window_entry puts a
 * header line first, then one "key=value" line per field, and passes every text field through
 * escape. parse_window_entry cuts the lines into a map with split_fields and checks how many
 * fields there are. It then looks up each known key, parses the numbers and unescapes the texts,
 * and fills its output only when every check has passed.
 */
#include "framework/platform/ipc/WindowEntry.h"

#include <charconv>
#include <map>
#include <optional>

#include "framework/platform/text/Unicode.h"

namespace platform {
namespace {

constexpr std::string_view kHeader = "ostrel-window 1";
constexpr size_t kMaxSocketName = 100;
constexpr const char* kHexDigits = "0123456789ABCDEF";

// Backslash is escaped so that it can only start an escape. C0 controls and DEL are escaped so a
// value never breaks its line. Every surrogate half, paired or not, is escaped too, so the plain
// runs never hold a surrogate.
bool needs_escape(WChar c) {
    return c == u'\\' || c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF);
}

std::string escape(WStringView text) {
    std::string out;
    size_t run = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !needs_escape(text[i])) {
            continue;
        }
        out += utf16_to_utf8(text.substr(run, i - run));
        run = i + 1;
        if (i == text.size()) {
            break;
        }
        const WChar c = text[i];
        if (c == u'\\') {
            out += "\\\\";
        } else {
            out += "\\u";
            // Four uppercase hex digits, most significant first: 0x001F gives "001F".
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += kHexDigits[(c >> shift) & 0xF];
            }
        }
    }
    return out;
}

// A run of plain UTF-8 between escapes; refused unless it reads back the same
// (no malformed bytes, no control characters).
bool append_plain(std::string_view run, WString& out) {
    for (const char c : run) {
        // Checks the raw bytes, so a literal newline or tab inside a run is refused; only an
        // escape may carry it.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    const WString units = utf8_to_utf16(run);
    // Converting to UTF-16 and back must give the same bytes, so malformed UTF-8 is refused rather
    // than changed.
    if (utf16_to_utf8(units) != run) {
        return false;
    }
    out += units;
    return true;
}

std::optional<WString> unescape(std::string_view text) {
    WString out;
    size_t run = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\\') {
            ++i;
            continue;
        }
        // The plain text before each backslash is checked first. A backslash as the last character
        // is refused.
        if (!append_plain(text.substr(run, i - run), out) || i + 1 >= text.size()) {
            return std::nullopt;
        }
        if (text[i + 1] == '\\') {
            out += u'\\';
            i += 2;
        } else if (text[i + 1] == 'u' && i + 6 <= text.size()) {
            unsigned unit = 0;
            const char* first = text.data() + i + 2;
            const auto parsed = std::from_chars(first, first + 4, unit, 16);
            if (parsed.ec != std::errc() || parsed.ptr != first + 4) {
                return std::nullopt;
            }
            out += static_cast<WChar>(unit);
            i += 6;
        } else {
            return std::nullopt;
        }
        run = i;
    }
    // The tail after the last escape, or the whole text when it has none.
    if (!append_plain(text.substr(run), out)) {
        return std::nullopt;
    }
    return out;
}

template <typename Number>
bool parse_number(std::string_view text, Number& out) {
    // The first character must be a digit, so from_chars' leading '-' is refused for the signed
    // pid. Twenty characters is the length of the largest uint64_t. Overflow makes from_chars
    // fail, so the function returns false.
    if (text.empty() || text.size() > 20 || text[0] < '0' || text[0] > '9') {
        return false;
    }
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), out);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
}

bool is_socket_name(std::string_view name) {
    if (name.empty() || name.size() > kMaxSocketName || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        // A name without '/' and other than "." or ".." stays a single file name inside the run
        // folder.
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

// Splits "key=value" lines after the header; false for a malformed line, a
// repeated key or text after the last newline.
bool split_fields(std::string_view text, std::map<std::string_view, std::string_view>& fields) {
    // The map keys and values are views into text, so they are only valid while text lives. A
    // value may contain '=' because only the first one splits the line.
    size_t at = 0;
    bool header = true;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            return false;
        }
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (header) {
            if (line != kHeader) {
                return false;
            }
            header = false;
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos ||
            !fields.emplace(line.substr(0, equals), line.substr(equals + 1)).second) {
            return false;
        }
    }
    // Empty text is refused because the header was never seen. Text with only the header gives an
    // empty map, which the field count check then refuses.
    return !header;
}

}  // namespace

std::string format_window_entry(const WindowEntry& entry) {
    std::string text(kHeader);
    text += "\nid=" + std::to_string(entry.id);
    text += "\npid=" + std::to_string(entry.pid);
    text += "\nstart=" + std::to_string(entry.process_start);
    text += std::string("\nvisible=") + (entry.visible ? "1" : "0");
    text += "\nclass=" + escape(entry.class_name);
    text += "\ntitle=" + escape(entry.title);
    if (!entry.program.empty()) {
        text += "\nprogram=" + escape(entry.program);
    }
    // The socket name is written unescaped; parsing accepts it only through is_socket_name. The
    // final newline is needed because split_fields refuses any text after the last newline.
    text += "\nsocket=" + entry.socket_name + "\n";
    return text;
}

bool parse_window_entry(std::string_view text, WindowEntry& out) {
    std::map<std::string_view, std::string_view> fields;
    // Seven fields without "program", eight with it. Each known key is then looked up, so an
    // unknown key fails: seven known keys plus "extra" makes eight, "program" is not found, and
    // the entry is refused.
    if (!split_fields(text, fields) || (fields.size() != 7 && fields.size() != 8)) {
        return false;
    }
    // A window of no program of the device has no "program" line.
    std::optional<WString> program = WString();
    if (fields.size() == 8) {
        const auto found = fields.find("program");
        program = found == fields.end() ? std::nullopt : unescape(found->second);
    }
    const auto field = [&](std::string_view key) {
        const auto found = fields.find(key);
        return found == fields.end() ? std::optional<std::string_view>() : found->second;
    };
    const auto id = field("id"), pid = field("pid"), start = field("start");
    const auto visible = field("visible"), class_name = field("class");
    const auto title = field("title"), socket = field("socket");
    if (!id || !pid || !start || !visible || !class_name || !title || !socket) {
        return false;
    }
    WindowEntry entry;
    // pid_t is signed, so 0 is refused here, after parsing.
    const bool numbers = parse_number(*id, entry.id) && parse_number(*pid, entry.pid) &&
                         entry.pid > 0 && parse_number(*start, entry.process_start);
    const auto class_text = unescape(*class_name);
    const auto title_text = unescape(*title);
    if (!numbers || (*visible != "0" && *visible != "1") || !class_text || !title_text ||
        !is_socket_name(*socket) || !program) {
        return false;
    }
    entry.program = *program;
    entry.visible = *visible == "1";
    entry.class_name = *class_text;
    entry.title = *title_text;
    entry.socket_name = std::string(*socket);
    // out is assigned only at the end, so every failure leaves it as it was.
    out = std::move(entry);
    return true;
}

}  // namespace platform
