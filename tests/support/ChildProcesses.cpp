#include "tests/support/ChildProcesses.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The parent of a process, from /proc/<pid>/stat: "pid (name) state ppid
// ...", where the name may hold blanks and parentheses; -1 when the process
// is gone meanwhile. Read with plain calls: a stream's read of a process
// that ends under it throws (ESRCH) instead of reporting the end.
pid_t parent_of(const std::filesystem::path& stat) {
    std::string text;
    const int fd = open(stat.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos || name_end + 4 >= text.size()) {
        return -1;
    }
    // ") S 1234 ..."
    const size_t at = name_end + 4;
    pid_t parent = -1;
    std::from_chars(text.data() + at, text.data() + text.size(), parent);
    return parent;
}

}  // namespace

bool has_child_processes(pid_t parent) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        if (parent_of(entry.path() / "stat") == parent) {
            return true;
        }
    }
    return false;
}
