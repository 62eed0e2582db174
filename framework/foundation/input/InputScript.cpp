/*
 * Parses a line-based text script of input commands into ScriptCommand values, and replays them
 * against a ScriptTarget. parse_input_script numbers every line, skips blank and '#' lines, and
 * hands each remaining line to a LineParser. The LineParser finds the command word in kSyntax and
 * checks the arguments by kind. The first bad line stops parsing, with a message naming its line
 * number. ScriptRunner::step runs one command per call. A failed shot or a quit ends the script. A
 * drag expands into a press, timed moves and a release.
 */
#include "framework/foundation/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "framework/platform/text/AsciiText.h"
#include "framework/platform/text/Unicode.h"

namespace foundation {

namespace {

// Pointer messages carry each coordinate in a signed 16-bit word.
constexpr int kMinCoordinate = -32768;
constexpr int kMaxCoordinate = 32767;

// A table row: the command word, its kind and the usage printed when its arguments are malformed.
struct Syntax {
    const char* word;
    ScriptCommandKind kind;
    const char* usage;
};

constexpr Syntax kSyntax[] = {
    {"tap", ScriptCommandKind::Tap, "tap X Y"},
    {"press", ScriptCommandKind::Press, "press X Y"},
    {"move", ScriptCommandKind::Move, "move X Y"},
    {"release", ScriptCommandKind::Release, "release X Y"},
    {"drag", ScriptCommandKind::Drag, "drag X1 Y1 X2 Y2 MS"},
    {"key", ScriptCommandKind::Key, "key NAME [down|up]"},
    {"text", ScriptCommandKind::Text, "text STRING"},
    {"wait", ScriptCommandKind::Wait, "wait MS"},
    {"shot", ScriptCommandKind::Shot, "shot FILE.bmp"},
    {"activate", ScriptCommandKind::Activate, "activate"},
    {"deactivate", ScriptCommandKind::Deactivate, "deactivate"},
    {"quit", ScriptCommandKind::Quit, "quit"},
};

using platform::is_blank;
using platform::trim;

// Runs of blanks separate words and empty words are dropped, so "  a  b " gives "a" and "b".
std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && !is_blank(text[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

bool parse_number(std::string_view word, int low, int high, int& out) {
    int value = 0;
    // The whole word must be a number within low .. high. For example, "12px" fails, and "-5" is
    // accepted as a coordinate but not as milliseconds. out is left unchanged on failure.
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (status != std::errc() || end != word.data() + word.size() || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

bool parse_coordinates(std::string_view x, std::string_view y, Point& out) {
    // Parsed into a local, so out changes only when both coordinates are valid.
    Point point;
    if (!parse_number(x, kMinCoordinate, kMaxCoordinate, point.x) ||
        !parse_number(y, kMinCoordinate, kMaxCoordinate, point.y)) {
        return false;
    }
    out = point;
    return true;
}

bool parse_ms(std::string_view word, int& out) {
    return parse_number(word, 0, std::numeric_limits<int>::max(), out);
}

// The rest of the line after the command word and the one blank that ends it.
std::string_view rest_after_word(std::string_view line, std::string_view word) {
    // word is a view into line, so the pointer difference is the offset of the word's end. "text
    // hi" gives " hi", keeping the second blank.
    line.remove_prefix(word.data() + word.size() - line.data());
    if (!line.empty()) {
        line.remove_prefix(1);
    }
    return line;
}

// Parses the arguments of one command; a message of what is wrong otherwise.
class LineParser {
public:
    LineParser(std::string_view line, int number) : line_(line), number_(number) {}

    // The caller has removed the leading blanks and skipped empty lines, so words[0] is the
    // command word.
    bool parse(ScriptCommand& command) {
        const std::vector<std::string_view> words = split_words(line_);
        const Syntax* syntax = nullptr;
        for (const Syntax& candidate : kSyntax) {
            if (words[0] == candidate.word) {
                syntax = &candidate;
            }
        }
        if (!syntax) {
            return fail("unknown command \"" + std::string(trim(line_)) + "\"");
        }
        command.kind = syntax->kind;
        command.line = number_;
        if (!parse_arguments(words, command)) {
            // A specific message already set by fail (an unknown key, bad UTF-8) is kept;
            // otherwise a generic one shows the usage.
            if (error_.empty()) {
                fail("malformed \"" + std::string(trim(line_)) + "\" (usage: " + syntax->usage +
                     ")");
            }
            return false;
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool parse_arguments(const std::vector<std::string_view>& words, ScriptCommand& command) {
        // The number of arguments after the command word.
        const size_t count = words.size() - 1;
        switch (command.kind) {
            case ScriptCommandKind::Tap:
            case ScriptCommandKind::Press:
            case ScriptCommandKind::Move:
            case ScriptCommandKind::Release:
                return count == 2 && parse_coordinates(words[1], words[2], command.from);
            case ScriptCommandKind::Drag:
                return count == 5 && parse_coordinates(words[1], words[2], command.from) &&
                       parse_coordinates(words[3], words[4], command.to) &&
                       parse_ms(words[5], command.ms);
            case ScriptCommandKind::Key:
                return parse_key(words, command);
            case ScriptCommandKind::Text:
                return parse_text(words[0], command);
            case ScriptCommandKind::Wait:
                return count == 1 && parse_ms(words[1], command.ms);
            case ScriptCommandKind::Shot:
                // The path is the rest of the line, trimmed, so it may contain blanks.
                command.path = trim(rest_after_word(line_, words[0]));
                return !command.path.empty();
            case ScriptCommandKind::Activate:
            case ScriptCommandKind::Deactivate:
            case ScriptCommandKind::Quit:
                return count == 0;
        }
        return false;
    }

    bool parse_key(const std::vector<std::string_view>& words, ScriptCommand& command) {
        // Without a third word, stroke keeps the value the command had.
        if (words.size() < 2 || words.size() > 3) {
            return false;
        }
        if (words.size() == 3) {
            if (words[2] == "down") {
                command.stroke = KeyStroke::Down;
            } else if (words[2] == "up") {
                command.stroke = KeyStroke::Up;
            } else {
                return false;
            }
        }
        // None is a name in the table but no key anyone can press.
        const std::optional<KeyCode> code = key_code_from_name(words[1]);
        if (!code || *code == KeyCode::None) {
            return fail("unknown key \"" + std::string(words[1]) + "\" in \"" +
                        std::string(trim(line_)) + "\"");
        }
        command.key = *code;
        return true;
    }

    bool parse_text(std::string_view word, ScriptCommand& command) {
        // "text" alone is a slip; "text " (typing nothing) is allowed.
        if (word.data() + word.size() == line_.data() + line_.size()) {
            return false;
        }
        // Everything after the one blank is typed, trailing blanks included: "text a b " types "a
        // b ".
        std::optional<WString> text = platform::strict_utf8_to_utf16(rest_after_word(line_, word));
        if (!text) {
            return fail("text is not valid UTF-8 in \"" + std::string(trim(line_)) + "\"");
        }
        command.text = std::move(*text);
        return true;
    }

    bool fail(const std::string& what) {
        error_ = "script line " + std::to_string(number_) + ": " + what;
        return false;
    }

    std::string_view line_;
    int number_{0};
    std::string error_;
};

// distance x elapsed / total, rounded to the nearest (halves away from zero);
// the whole distance when the total is 0.
int share_of(int distance, int elapsed, int total) {
    // Example: share_of(10, 5, 20) computes (50 + 10) / 20 = 3, since 2.5 rounds up, and
    // share_of(-10, 5, 20) gives -3. The 64-bit product keeps distance times elapsed from
    // overflowing.
    if (total <= 0) {
        return distance;
    }
    const int64_t scaled = static_cast<int64_t>(distance) * elapsed;
    const int64_t half = total / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / total : -((-scaled + half) / total));
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parse_input_script(std::string_view text,
                                                             std::string& error) {
    std::vector<ScriptCommand> commands;
    int number = 0;
    while (!text.empty()) {
        // Every line is counted, blank and comment lines too, so error messages give the file's
        // line numbers.
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        // Lines ending in "\r\n" are accepted.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        // Leading blanks are indentation; trailing ones belong to a text.
        line.remove_prefix(content.data() - line.data());
        LineParser parser(line, number);
        ScriptCommand command;
        if (!parser.parse(command)) {
            error = parser.error();
            return std::nullopt;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

std::optional<std::vector<ScriptCommand>> load_input_script(const std::string& host_path,
                                                            std::string& error) {
    std::error_code ignored;
    std::ifstream in(host_path, std::ios::binary);
    // A directory gets the same message as a file that cannot be opened.
    if (!in || std::filesystem::is_directory(host_path, ignored)) {
        error = "script \"" + host_path + "\" cannot be read";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parse_input_script(text, error);
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptTarget& target)
    : commands_(std::move(commands)), target_(target) {}

bool ScriptRunner::step() {
    if (done()) {
        return false;
    }
    // next_ is advanced before running, so a failing command is not run again.
    const ScriptCommand& command = commands_[next_++];
    if (!run(command)) {
        // A failure ends the script, and done() is true from then on.
        next_ = commands_.size();
        return false;
    }
    return true;
}

bool ScriptRunner::run(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommandKind::Tap:
            target_.pointer_down(command.from.x, command.from.y);
            target_.pointer_up(command.from.x, command.from.y);
            break;
        case ScriptCommandKind::Press:
            target_.pointer_down(command.from.x, command.from.y);
            break;
        case ScriptCommandKind::Move:
            target_.pointer_move(command.from.x, command.from.y);
            break;
        case ScriptCommandKind::Release:
            target_.pointer_up(command.from.x, command.from.y);
            break;
        case ScriptCommandKind::Drag:
            drag(command);
            break;
        case ScriptCommandKind::Key:
            key(command);
            break;
        case ScriptCommandKind::Text:
            // Each UTF-16 unit is sent on its own, so a surrogate pair arrives as two calls.
            for (const char16_t unit : command.text) {
                target_.character(unit);
            }
            break;
        case ScriptCommandKind::Wait:
            target_.advance(command.ms);
            break;
        case ScriptCommandKind::Shot:
            if (!target_.shot(command.path)) {
                error_ = "script line " + std::to_string(command.line) +
                         ": could not write the frame to \"" + command.path + "\"";
                return false;
            }
            break;
        case ScriptCommandKind::Activate:
        case ScriptCommandKind::Deactivate:
            target_.activate(command.kind == ScriptCommandKind::Activate);
            break;
        case ScriptCommandKind::Quit:
            target_.quit();
            // Quit ends the script the same way a failure does, but leaves error_ empty.
            return false;
    }
    return true;
}

void ScriptRunner::drag(const ScriptCommand& command) {
    const Point from = command.from;
    const Point to = command.to;
    target_.pointer_down(from.x, from.y);
    // Linear in virtual time, rounded to the nearest pixel; a drag of no
    // time still moves to its end before the release.
    int elapsed = 0;
    do {
        // Each step is at most kDragStepMs, and the last one takes what remains. With ms 0, one
        // move goes straight to the end point. With ms 30, a drag from x 0 to 100 is at x 33 after
        // 10 ms.
        const int step = std::min(kDragStepMs, command.ms - elapsed);
        if (step > 0) {
            target_.advance(step);
        }
        elapsed += step;
        target_.pointer_move(from.x + share_of(to.x - from.x, elapsed, command.ms),
                             from.y + share_of(to.y - from.y, elapsed, command.ms));
    } while (elapsed < command.ms);
    target_.pointer_up(to.x, to.y);
}

void ScriptRunner::key(const ScriptCommand& command) {
    // Down only presses and Up only releases; any other stroke presses and then releases.
    if (command.stroke != KeyStroke::Up) {
        target_.key(command.key, true);
    }
    if (command.stroke != KeyStroke::Down) {
        target_.key(command.key, false);
    }
}

}  // namespace foundation
