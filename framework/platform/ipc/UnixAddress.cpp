/*
 * Builds a sockaddr_un from a path, and falls back to a /proc/self/fd alias through an open
 * descriptor of the folder when the path is too long.
 */
#include "framework/platform/ipc/UnixAddress.h"

#include <fcntl.h>

#include <cstring>

namespace platform {

UnixAddress::UnixAddress(const std::filesystem::path& path) {
    address_.sun_family = AF_UNIX;
    // The path must leave a byte for the terminating NUL, so at most 107 characters fit.
    if (fits(path.native())) {
        set(path.native());
        return;
    }
    folder_.reset(open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::string alias =
        "/proc/self/fd/" + std::to_string(folder_.get()) + "/" + path.filename().native();
    // folder_ is checked because a failed open would give an alias through descriptor -1.
    if (folder_ && fits(alias)) {
        set(alias);
    }
}

bool UnixAddress::fits(const std::string& text) const {
    return !text.empty() && text.size() < sizeof(address_.sun_path);
}

void UnixAddress::set(const std::string& text) {
    // Copies the terminating NUL along with the text.
    std::memcpy(address_.sun_path, text.c_str(), text.size() + 1);
    valid_ = true;
}

}  // namespace platform
