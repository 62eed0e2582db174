/*
 * Fills a FileInfo from statx of the host path that the program's path maps to, turning mode bits
 * into the attribute flags and reading size and times. The attributes cached there guide the later
 * operations: set_read_only compares against them, remove picks rmdir or unlink from them, and
 * copy_to carries read-only over to the copy. Each operation records a system error in last_error
 * when it fails.
 */
#include "framework/foundation/io/FileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "framework/foundation/core/SystemError.h"
#include "framework/foundation/io/AtomicFileWriter.h"
#include "framework/foundation/io/File.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/device/Device.h"

namespace foundation {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> host_of(WStringView path) {
    // Dropping the trailing separator makes "folder/" and "folder" reach the same entry.
    return platform::Device::current().host_path(drop_trailing_separator(expand_path(path)));
}

DateTime local_time_of(const struct statx_timestamp& t) {
    return DateTime::from_unix_utc(t.tv_sec, t.tv_nsec);
}

uint32_t attributes_of(const struct statx& info) {
    // Every non-directory gets the archive flag; read-only depends only on the owner's write bit.
    uint32_t attributes = S_ISDIR(info.stx_mode) ? kFileAttributeDirectory : kFileAttributeArchive;
    if ((info.stx_mode & S_IWUSR) == 0) {
        attributes |= kFileAttributeReadOnly;
    }
    return attributes;
}

}  // namespace

FileInfo::FileInfo(WStringView path) : path(path) {
    const auto host = host_of(path);
    if (!host) {
        last_error = kErrorPathNotFound;
        return;
    }
    struct statx info;
    if (statx(AT_FDCWD, host->c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        last_error = system_error_from_errno(errno);
        return;
    }
    last_error = kErrorSuccess;
    attributes = attributes_of(info);
    size = info.stx_size;
    written = local_time_of(info.stx_mtime);
    // Birth time is requested, but a file system may not supply it; the mask tells, and the
    // modification time is used instead.
    created = local_time_of((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime);
}

bool FileInfo::set_read_only(bool read_only) {
    const uint32_t wanted = read_only ? (attributes | kFileAttributeReadOnly)
                                      : (attributes & ~uint32_t{kFileAttributeReadOnly});
    // Checks only the cached attributes: when they already match, it returns true without touching
    // the file.
    if (wanted == attributes) {
        return true;
    }
    const auto host = host_of(path);
    struct stat info;
    if (!host || stat(host->c_str(), &info) != 0) {
        last_error = host ? system_error_from_errno(errno) : kErrorPathNotFound;
        return false;
    }
    // Setting read-only clears all three write bits (0664 becomes 0444); clearing it adds only the
    // owner's (0444 becomes 0644). Masking with 07777 keeps the permission and special bits and
    // drops the file-type bits of st_mode.
    const mode_t mode = read_only ? (info.st_mode & ~mode_t{0222}) : (info.st_mode | S_IWUSR);
    if (chmod(host->c_str(), mode & 07777) != 0) {
        last_error = system_error_from_errno(errno);
        return false;
    }
    attributes = wanted;
    return true;
}

bool FileInfo::remove() {
    const auto host = host_of(path);
    if (!host) {
        last_error = kErrorPathNotFound;
        return false;
    }
    // A path whose info showed a directory is removed with rmdir; anything else is removed with
    // unlink.
    const bool folder = exists() && (attributes & kFileAttributeDirectory);
    const int result = folder ? rmdir(host->c_str()) : unlink(host->c_str());
    last_error = result == 0 ? kErrorSuccess : system_error_from_errno(errno);
    return result == 0;
}

bool FileInfo::copy_to(WStringView destination) {
    const FileInfo target(destination);
    // A read-only file or a folder at the destination is refused before anything is opened.
    if (target.exists() &&
        (target.attributes & (kFileAttributeReadOnly | kFileAttributeDirectory))) {
        last_error = kErrorAccessDenied;
        return false;
    }
    File source(path, 0);
    if (!source.is_open()) {
        // Separates the two failures: a source that can be stat'ed but not opened is access
        // denied; otherwise it is not found.
        last_error = FileInfo(path).exists() ? kErrorAccessDenied : kErrorFileNotFound;
        return false;
    }
    // The bytes go to a temporary file beside the destination; every return before commit discards
    // it, so the destination stays as it was.
    AtomicFileWriter copy(destination);
    if (!copy.is_open()) {
        last_error = kErrorPathNotFound;
        return false;
    }
    char buffer[64 * 1024];
    int got;
    while ((got = source.read(buffer, sizeof buffer)) > 0) {
        if (copy.write(buffer, got) != got) {
            last_error = kErrorDiskFull;
            return false;
        }
    }
    // A read-only source gives the copy mode 0400; otherwise it keeps the writer's 0600.
    if ((attributes & kFileAttributeReadOnly) && exists()) {
        copy.set_mode(0400);
    }
    // A failed sync or rename is reported as a full disk, and the temporary file is discarded.
    if (!copy.commit()) {
        last_error = kErrorDiskFull;
        return false;
    }
    last_error = kErrorSuccess;
    return true;
}

}  // namespace foundation
