#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// Makes folder a small disk of its own for this process alone (size as tmpfs
// reads it: "64k"): a file system mounted over it, in a mount namespace of
// the process's own (with a user namespace of its own where the user may not
// mount). For a forked child only, as the mount changes the whole process;
// false when the namespace or the mount cannot be made here.
inline bool mount_small_disk(const std::filesystem::path& folder, const std::string& size) {
    const auto write_to = [](const char* path, const std::string& text) {
        const int fd = open(path, O_WRONLY | O_CLOEXEC);
        const bool written =
            fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) {
            close(fd);
        }
        return written;
    };
    const std::string uid = std::to_string(geteuid());
    const std::string gid = std::to_string(getegid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        // Whoever the user is, they are root in the namespace, as themselves.
        write_to("/proc/self/setgroups", "deny");
        if (!write_to("/proc/self/uid_map", "0 " + uid + " 1\n") ||
            !write_to("/proc/self/gid_map", "0 " + gid + " 1\n")) {
            return false;
        }
    } else if (unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // Private, so that the mount stays out of every other namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
        return false;
    }
    return true;
}

// Fills the disk that holds folder to its last block with the file "filler".
inline bool fill_disk(const std::filesystem::path& folder) {
    const std::filesystem::path filler = folder / "filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
    return true;
}
