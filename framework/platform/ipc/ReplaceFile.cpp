/*
 * Writes the text to a fresh temp file, then renames it over the target.
 */
#include "framework/platform/ipc/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "framework/platform/ipc/UniqueFd.h"

namespace platform {

bool replace_file(const std::filesystem::path& target, const std::filesystem::path& temp,
                  const std::string& text) {
    // Clears a temp left by an earlier failed call, which O_EXCL would otherwise refuse.
    unlink(temp.c_str());
    UniqueFd fd(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) {
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd.get(), text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        // A zero-byte write or an error other than EINTR ends the loop, leaving done short.
        if (wrote <= 0) {
            break;
        }
        done += static_cast<size_t>(wrote);
    }
    // The file is closed before the rename; a short write removes the temp and leaves the target
    // untouched.
    fd.reset();
    if (done != text.size() || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
