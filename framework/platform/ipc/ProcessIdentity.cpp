/*
 * Pairs a pid with its start time and state, both read from /proc/<pid>/stat. self and of build
 * identities from that line; of refuses zombies and falls back to kill(pid, 0) when the file
 * cannot be read. is_running calls of again and compares start times, and a 0 on either side
 * counts as a match.
 */
#include "framework/platform/ipc/ProcessIdentity.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

struct StatLine {
    char state{'?'};
    uint64_t start_time{0};
};

// /proc/<pid>/stat: "pid (name) state ppid ..."; the name may hold blanks and
// parentheses, so the fields are counted from the last ')'. The start time
// is field 22, the state field 3.
std::optional<StatLine> read_stat(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!in || !std::getline(in, line)) {
        return std::nullopt;
    }
    const size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    // Fields after the name, split at blanks; index 0 is field 3.
    std::vector<std::string_view> fields;
    const std::string_view rest = std::string_view(line).substr(close + 1);
    size_t at = 0;
    // Stops after 20 fields, which is enough to reach field 22 at index 19. Runs of blanks make
    // empty pieces, which are skipped: for "1 (a b) S 0 …" the rest begins " S 0", so fields[0] is
    // "S".
    while (at < rest.size() && fields.size() < 20) {
        const size_t end = std::min(rest.find(' ', at), rest.size());
        if (end > at) {
            fields.push_back(rest.substr(at, end - at));
        }
        at = end + 1;
    }
    StatLine stat;
    // A short line, or a state longer than one character, means the line is not in the expected
    // form.
    if (fields.size() < 20 || fields[0].size() != 1) {
        return std::nullopt;
    }
    stat.state = fields[0][0];
    const std::string_view start = fields[19];
    const auto parsed = std::from_chars(start.data(), start.data() + start.size(), stat.start_time);
    // The whole field must parse. A trailing character or an overflow of uint64_t gives nothing
    // rather than a wrong start time.
    if (parsed.ec != std::errc() || parsed.ptr != start.data() + start.size()) {
        return std::nullopt;
    }
    return stat;
}

bool pid_exists(pid_t pid) {
    // EPERM still proves the pid exists, held by a process this one may not signal.
    return kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

ProcessIdentity ProcessIdentity::self() {
    const pid_t pid = getpid();
    const auto stat = read_stat(pid);
    // A 0 start time here leaves later comparisons to the pid alone.
    return {pid, stat ? stat->start_time : 0};
}

std::optional<ProcessIdentity> ProcessIdentity::of(pid_t pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    if (const auto stat = read_stat(pid)) {
        if (stat->state == 'Z' || stat->state == 'X') {
            return std::nullopt;
        }
        return ProcessIdentity{pid, stat->start_time};
    }
    // The stat file cannot be read but the pid answers, so the identity carries an unknown start
    // time.
    if (pid_exists(pid)) {
        return ProcessIdentity{pid, 0};
    }
    return std::nullopt;
}

bool ProcessIdentity::is_running() const {
    const auto now = of(pid);
    // For example, a recorded 500 against a current 500 runs, 500 against 900 does not, and a
    // recorded 0 against 900 does.
    return now && (start_time == 0 || now->start_time == 0 || now->start_time == start_time);
}

}  // namespace platform
