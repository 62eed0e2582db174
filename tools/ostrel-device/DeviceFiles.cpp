/*
 * Host-side file helpers that create files and folders only their owner can reach and replace
 * files whole.
 */
#include "tools/ostrel-device/DeviceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

fs::path own_executable() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

bool write_private_file(const fs::path& path, const std::string& bytes) {
    const fs::path temporary = path.string() + ".installing";
    // open's mode is masked by the umask and is ignored when a leftover temporary already exists,
    // which is why fchmod follows.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = fchmod(fd, 0600) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        // A short write continues from done. EINTR retries, and a write of 0 bytes counts as a
        // failure so the loop cannot spin.
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        ok = written > 0;
        done += ok ? static_cast<size_t>(written) : 0;
    }
    // close is checked too, because a write error can first show there; only after that does
    // rename replace the target.
    ok = close(fd) == 0 && ok;
    if (ok && rename(temporary.c_str(), path.c_str()) == 0) {
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

bool copy_private_file(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return !in.bad() && write_private_file(to, bytes);
}

bool make_private_folders(const fs::path& path) {
    fs::path partial;
    for (const fs::path& part : path) {
        partial /= part;
        // EEXIST lets existing parts such as "/" pass; the is_directory check catches a file that
        // has the path's name.
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return fs::is_directory(path);
}
