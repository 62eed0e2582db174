/*
 * Checks with stat that a path is a folder owned by the effective user and not writable by group
 * or others, and returns a message naming the folder for the first rule it breaks. stat follows
 * symbolic links, so a link is judged by the folder it points to.
 */
#include "framework/platform/device/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

std::string private_folder_problem(const std::filesystem::path& folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) {
        return folder.string() + " cannot be used: " + std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return folder.string() + " is not a folder";
    }
    if (info.st_uid != geteuid()) {
        return folder.string() + " belongs to user " + std::to_string(info.st_uid) +
               ", not to this user (" + std::to_string(geteuid()) + ")";
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return folder.string() + " may be written by other users (mode " + mode +
               "); it must be private to its owner (mode 0700)";
    }
    return {};
}

}  // namespace platform
