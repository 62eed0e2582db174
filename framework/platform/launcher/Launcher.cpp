/*
 * Starts programs or opens documents by device path and records each in the device journal. launch
 * makes a StartRecord and calls launch_at_depth. That function maps the device path to a host
 * file, follows .lnk shortcuts recursively, and journals any file that is not .exe as opened. For
 * .exe it parses the entry file's exec and arg lines and spawns the program with posix_spawn,
 * passing the environment from launched_environment. A successful spawn hands the record to the
 * child's pid; otherwise the record ends when launch returns. Helpers split, quote and join
 * command lines, and parse and format entry files.
 */
#include "framework/platform/launcher/Launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "framework/platform/device/Device.h"
#include "framework/platform/device/RegularFile.h"
#include "framework/platform/launcher/ShortcutFile.h"
#include "framework/platform/launcher/StartedPrograms.h"
#include "framework/platform/text/KeyValueLines.h"
#include "framework/platform/text/Unicode.h"

extern char** environ;

namespace fs = std::filesystem;

namespace platform {

// One pass: the outer loop skips blanks and the inner loop collects one argument until an unquoted
// blank or tab. `"x y" z` gives "x y" and "z". `""` gives an empty argument, because every
// argument is pushed even when empty.
std::vector<WString> split_command_line(WStringView line) {
    std::vector<WString> args;
    size_t i = 0;
    const size_t n = line.size();
    while (true) {
        while (i < n && (line[i] == u' ' || line[i] == u'\t')) {
            ++i;
        }
        if (i >= n) {
            break;
        }
        WString arg;
        bool quoted = false;
        while (i < n && (quoted || (line[i] != u' ' && line[i] != u'\t'))) {
            if (line[i] == u'\\') {
                // The whole run of backslashes is counted first, because its meaning depends on
                // whether a quote follows. `a\\\"b` (three backslashes) gives `a\"b`.
                size_t slashes = 0;
                while (i < n && line[i] == u'\\') {
                    ++slashes, ++i;
                }
                if (i < n && line[i] == u'"') {
                    arg.append(slashes / 2, u'\\');
                    if (slashes % 2 == 1) {
                        arg += u'"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, u'\\');
                }
            } else if (line[i] == u'"') {
                // A doubled quote inside quotes is one literal quote, and quoting stays on.
                if (quoted && i + 1 < n && line[i + 1] == u'"') {
                    arg += u'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

// Backslashes are held back until the next character is known. Before a quote they double, plus
// one to escape it. At the end they double before the closing quote, and elsewhere they stay as
// they are. `say "hi"` becomes `"say \"hi\""`, and `a\` becomes `"a\\"`.
WString quote_command_argument(WStringView arg) {
    WString quoted = u"\"";
    size_t slashes = 0;
    for (const WChar c : arg) {
        if (c == u'\\') {
            ++slashes;
            continue;
        }
        if (c == u'"') {
            quoted.append(slashes * 2 + 1, u'\\');
        } else {
            quoted.append(slashes, u'\\');
        }
        slashes = 0;
        quoted += c;
    }
    quoted.append(slashes * 2, u'\\');
    quoted += u'"';
    return quoted;
}

WString join_command_line(const std::vector<WString>& args) {
    WString line;
    for (const WString& arg : args) {
        if (!line.empty()) {
            line += u' ';
        }
        // Empty arguments and those holding a blank, tab or quote are quoted; the rest go as they
        // are. {"a b", "c"} gives `"a b" c`.
        if (!arg.empty() && arg.find_first_of(u" \t\"") == WString::npos) {
            line += arg;
        } else {
            line += quote_command_argument(arg);
        }
    }
    return line;
}

WString command_line_from_main(int argc, char** argv) {
    std::vector<WString> args;
    // The loop starts at 1, so argv[0] is left out of the line.
    for (int i = 1; i < argc; ++i) {
        args.push_back(utf8_to_utf16(argv[i]));
    }
    return join_command_line(args);
}

// Stops at the first line without "=" or with a key other than exec or arg, naming its line number
// in error. A later exec replaces an earlier one, and args keep file order. Without an exec
// starting with '/', nothing is returned.
std::optional<ProgramEntry> parse_program_entry(std::string_view text, std::string& error) {
    ProgramEntry entry;
    KeyValueLines<char> lines(text);
    for (KeyValueLine<char> line; lines.next(line);) {
        const std::string where = "line " + std::to_string(line.number) + ": ";
        if (!line.has_equals) {
            error = where + "expected key = value";
            return std::nullopt;
        }
        if (line.key == "exec") {
            entry.exec = line.value;
        } else if (line.key == "arg") {
            entry.args.emplace_back(line.value);
        } else {
            error = where + "unknown key \"" + std::string(line.key) + "\"";
            return std::nullopt;
        }
    }
    if (entry.exec.empty() || entry.exec.front() != '/') {
        error = "no absolute \"exec\" path";
        return std::nullopt;
    }
    return entry;
}

std::string format_program_entry(const ProgramEntry& entry) {
    std::string text = "# Ostrel program entry: what runs when this program starts\n";
    text += "exec = " + entry.exec + "\n";
    for (const auto& arg : entry.args) {
        text += "arg = " + arg + "\n";
    }
    return text;
}

void journal(std::string_view event, WStringView text) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The whole milliseconds of the current second, appended after strftime's text as ".mmm".
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[40];
    const size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(stamp + length, sizeof stamp - length, ".%03d", static_cast<int>(millis));

    std::string line = std::string(stamp) + " " + std::string(event);
    if (!text.empty()) {
        line += ' ';
        line += utf16_to_utf8(text);
    }
    // Line breaks inside the text become blanks, so each event stays on one journal line.
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    line += '\n';
    // One append of a whole line, so lines of several processes never mix.
    const int fd =
        open_regular_file(Device::current().journal_file(), O_WRONLY | O_APPEND | O_CREAT);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = write(fd, line.data(), line.size());
        close(fd);
    }
}

namespace {

bool has_extension(const fs::path& path, std::string_view ext) {
    // Compared in lower case, so "APP.EXE" counts as ".exe".
    const WString actual = lower_text(utf8_to_utf16(path.extension().string()));
    return actual == utf8_to_utf16(ext);
}

std::optional<std::string> read_small_file(const fs::path& path) {
    return read_regular_file(path, kMaxShortcutBytes);
}

// The variables that are the device's and the desktop's, not one process's.
constexpr std::string_view kControlPrefix = "OSTREL_";
constexpr std::string_view kKeptControls[] = {"OSTREL_DISPLAY="};
// These are always dropped from the starter's environment, because launched_environment appends
// its own values.
constexpr std::string_view kSetControls[] = {"OSTREL_DEVICE=", "OSTREL_APP="};

std::atomic<bool> g_pass_controls{false};

bool spawn(const ProgramEntry& entry, const std::vector<WString>& params, WStringView app,
           StartRecord& start) {
    // Argument order is exec, the entry's arg lines, then the caller's parameters: exec=/bin/x,
    // arg=-v and parameters `a b` give /bin/x -v a b. argv points into args, so args must live
    // until posix_spawn returns.
    std::vector<std::string> args = {entry.exec};
    args.insert(args.end(), entry.args.begin(), entry.args.end());
    for (const auto& param : params) {
        args.push_back(utf16_to_utf8(param));
    }
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables =
        launched_environment(environ, Device::current().root().string(), utf16_to_utf8(app));
    std::vector<char*> env;
    for (std::string& variable : variables) {
        env.push_back(variable.data());
    }
    env.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn, not posix_spawnp, so exec is used as given without a PATH search. On failure
    // hand_to is not called, and the record ends when launch returns.
    if (posix_spawn(&pid, entry.exec.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0) {
        return false;
    }
    start.hand_to(pid);
    return true;
}

bool launch_at_depth(WStringView device_path, WStringView parameters, int depth,
                     StartRecord& start) {
    const Device& device = Device::current();
    const auto host = device.host_path(device_path);
    // The error_code overload makes is_regular_file return false instead of throwing.
    std::error_code status_error;  // a name too long for the host is no file either
    if (!host || !fs::is_regular_file(*host, status_error)) {
        return false;
    }
    // The journal and OSTREL_APP get the host path mapped back to a device path, or the given path
    // when that mapping fails.
    const WString canonical = device.device_path(*host).value_or(WString(device_path));
    WString line = canonical;
    if (!parameters.empty()) {
        line += u" ";
        line += parameters;
    }
    if (has_extension(*host, ".lnk")) {
        const auto text = read_small_file(*host);
        const auto command = text ? shortcut_command(*text) : std::nullopt;
        // The launcher knows no shell aliases: a target ":name" is no file.
        const WString target = command ? program_path(command_target(*command)) : WString();
        // launch starts at depth 0, so a chain of four shortcuts is followed and a fifth is
        // refused, which also ends shortcut cycles. The shortcut's own arguments come before the
        // caller's parameters.
        if (depth >= 4 || target.empty()) {
            return false;
        }
        return launch_at_depth(target, join_arguments(command_arguments(*command), parameters),
                               depth + 1, start);
    }
    // Any regular file that is not .exe counts as a document opened. It returns true without
    // starting a process.
    if (!has_extension(*host, ".exe")) {
        journal("open", line);
        return true;
    }
    const auto text = read_small_file(*host);
    std::string error;
    const auto entry = text ? parse_program_entry(*text, error) : std::nullopt;
    // The parse error text is not used; a bad entry file just makes the launch fail.
    if (!entry || !spawn(*entry, split_command_line(parameters), canonical, start)) {
        return false;
    }
    journal("start", line);
    return true;
}

}  // namespace

// A start that started no process (a document opened, or one that failed)
// ends when this returns.
bool launch(WStringView device_path, WStringView parameters) {
    StartRecord start;
    return launch_at_depth(device_path, parameters, 0, start);
}

std::vector<std::string> launched_environment(const char* const* starter, const std::string& device,
                                              const std::string& app) {
    // Read once, so one call applies one choice to the whole environment.
    const bool pass_controls = g_pass_controls.load();
    std::vector<std::string> env;
    for (const char* const* e = starter; e && *e; ++e) {
        const std::string_view variable(*e);
        const auto is = [&](std::string_view name) { return variable.starts_with(name); };
        if (std::any_of(std::begin(kSetControls), std::end(kSetControls), is)) {
            continue;
        }
        // Non-OSTREL_ variables always pass. Other OSTREL_ variables pass only after
        // pass_controls_to_started_programs, except OSTREL_DISPLAY, which always passes.
        if (!is(kControlPrefix) || pass_controls ||
            std::any_of(std::begin(kKeptControls), std::end(kKeptControls), is)) {
            env.emplace_back(variable);
        }
    }
    env.push_back("OSTREL_DEVICE=" + device);
    env.push_back("OSTREL_APP=" + app);
    return env;
}

void pass_controls_to_started_programs() {
    g_pass_controls.store(true);
}

}  // namespace platform
