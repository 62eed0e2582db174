#include "framework/foundation/io/AtomicFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/io/PosixIo.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/ProcessIdentity.h"

namespace foundation {

namespace {

constexpr size_t kUniquePart = 6;  // the XXXXXX that mkostemp fills

// Temporary files are named ".<target name>.<pid>.XXXXXX": the pid of the
// writing process tells a file that a killed writer left from one that a
// running writer is still filling.
std::string temp_prefix(const std::filesystem::path& target) {
    std::string prefix(1, '.');
    prefix += target.filename().string();
    prefix += '.';
    return prefix;
}

// What mkostemp puts in place of the X's.
bool is_temp_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The writer's pid, when name is a temporary file of the target.
std::optional<pid_t> temp_owner(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() < prefix.size() + kUniquePart + 2) {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size());
    const std::string_view unique = name.substr(name.size() - kUniquePart);
    const std::string_view pid_text = name.substr(0, name.size() - kUniquePart - 1);
    if (name[pid_text.size()] != '.' || pid_text.front() == '0' ||
        !std::all_of(unique.begin(), unique.end(), is_temp_letter)) {
        return std::nullopt;
    }
    pid_t pid = 0;
    const auto parsed = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
    if (parsed.ec != std::errc() || parsed.ptr != pid_text.data() + pid_text.size() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

// Deletes the temporary files of the target whose writers no longer run
// (killed before they committed). Files of running writers, in this process
// or another, and every other file stay.
void remove_stale_temps(const std::filesystem::path& target) {
    const std::string prefix = temp_prefix(target);
    DIR* folder = opendir(target.parent_path().c_str());
    if (!folder) {
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(folder)) {
        const auto owner = temp_owner(entry->d_name, prefix);
        if (owner && !platform::ProcessIdentity::of(*owner)) {
            stale.emplace_back(entry->d_name);
        }
    }
    closedir(folder);
    for (const std::string& name : stale) {
        unlink((target.parent_path() / name).c_str());
    }
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(WStringView path) {
    const auto host = platform::Device::current().host_path(expand_path(path));
    if (!host || !host->has_filename()) {
        return;
    }
    target_ = *host;
    remove_stale_temps(target_);
    std::string name = temp_prefix(target_);
    name += std::to_string(getpid());
    name += '.';
    name.append(kUniquePart, 'X');
    temp_ = (target_.parent_path() / name).string();
    handle_ = mkostemp(temp_.data(), O_CLOEXEC);
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

void AtomicFileWriter::discard() {
    if (handle_ != -1) {
        ::close(handle_);
        handle_ = -1;
        unlink(temp_.c_str());
    }
}

int AtomicFileWriter::write(const void* source, int n) {
    if (!is_open() || failed_ || n <= 0) {
        return 0;
    }
    const int done = write_fd(handle_, source, n);
    failed_ = done != n;
    return done;
}

bool AtomicFileWriter::commit() {
    if (!is_open()) {
        return false;
    }
    if (failed_ || fchmod(handle_, mode_) != 0 || fsync(handle_) != 0 ||
        rename(temp_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    ::close(handle_);
    handle_ = -1;
    // The rename itself must reach storage too.
    const int folder = open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace foundation
