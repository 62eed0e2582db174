/*
 * Answers size, free-space, folder-creation, install-lookup and launch questions about phone
 * paths. Each path is macro-expanded and then mapped to a host path through the current device
 * before the host is asked. Sizes prefer figures from the device profile (a matching storage
 * card's, else "system_size" and "system_free") and fall back to statvfs of the host volume. Both
 * size queries return 0 when the expanded path does not exist on the host. make_dirs recurses to
 * the parent first, so folders are made from the root down.
 */
#include "framework/foundation/io/FileSystem.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <optional>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/FileInfo.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"

namespace foundation {

namespace {

struct VolumeSizes {
    std::optional<uint64_t> total;
    std::optional<uint64_t> free;
};

// The sizes the device profile gives for the volume of a path: a storage
// card's own, else the phone storage's.
VolumeSizes configured_sizes(WStringView expanded) {
    const auto& config = platform::Device::current().config();
    for (const auto& card : config.storage_cards()) {
        // The card root is the prefix here, so for a card named "SD" the root "\SD" matches
        // "\SD\Music"; the comparison ignores letter case.
        if (path_starts_with(join_path(u"\\", platform::utf8_to_utf16(card.name)), expanded)) {
            return {card.size, card.free};
        }
    }
    VolumeSizes sizes;
    // The -1 default means the profile gives no figure, which leaves the field empty so the caller
    // falls back to statvfs.
    if (const int64_t total = config.get_int("system_size", -1); total >= 0) {
        sizes.total = static_cast<uint64_t>(total);
    }
    if (const int64_t free = config.get_int("system_free", -1); free >= 0) {
        sizes.free = static_cast<uint64_t>(free);
    }
    return sizes;
}

std::optional<struct statvfs> host_volume(WStringView expanded) {
    const auto host = platform::Device::current().host_path(expanded);
    struct statvfs info;
    if (!host || statvfs(host->c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

bool exists_on_host(WStringView expanded) {
    const auto host = platform::Device::current().host_path(expanded);
    struct stat info;
    return host && stat(host->c_str(), &info) == 0;
}

}  // namespace

uint64_t disk_size(WStringView path) {
    const WString expanded = expand_path(path);
    if (!exists_on_host(expanded)) {
        return 0;
    }
    if (const auto total = configured_sizes(expanded).total) {
        return *total;
    }
    const auto volume = host_volume(expanded);
    // The product is taken in 64 bits; for example, 1000 blocks of 4096 bytes gives 4,096,000.
    return volume ? uint64_t{volume->f_blocks} * volume->f_frsize : 0;
}

uint64_t disk_free(WStringView path) {
    const WString expanded = expand_path(path);
    if (!exists_on_host(expanded)) {
        return 0;
    }
    if (const auto free = configured_sizes(expanded).free) {
        return *free;
    }
    const auto volume = host_volume(expanded);
    // f_bavail counts the blocks available to unprivileged callers, which can be fewer than all
    // free blocks.
    return volume ? uint64_t{volume->f_bavail} * volume->f_frsize : 0;
}

void make_dirs(WStringView path) {
    if (path.empty()) {
        return;
    }
    const WString expanded = expand_path(path);
    // Parents are made first: "\a\b" recurses through "\a\", then "\", then "", where the
    // recursion stops. The root itself drops to an empty folder, so no mkdir is tried for it.
    make_dirs(parent_directory(expanded));
    const WString folder = drop_trailing_separator(expanded);
    const auto host = platform::Device::current().host_path(folder);
    // mkdir fails on a folder that already exists, and the result is only logged, so an existing
    // folder is not treated as an error.
    const bool created = !folder.empty() && host && mkdir(host->c_str(), 0700) == 0;
    log_stream() << "CreateDirectoryW {" << folder << "} result=" << created << "\n";
}

bool find_installed_file(WStringView program_key, WStringView file, WString& path) {
    registry_read_string(u"HKEY_LOCAL_MACHINE\\Software\\Apps\\" + WString(program_key),
                         u"InstallDir", path);
    if (path.empty()) {
        return false;
    }
    // The path is built even when the file is missing, so on false it holds the path that was
    // tried.
    path += u"\\";
    path += file;
    return FileInfo(path).exists();
}

bool execute_file(WStringView path, WStringView parameters) {
    log_stream() << "execute_file(" << path << "} {" << parameters << ")\n";
    return platform::launch(expand_path(path), parameters);
}

}  // namespace foundation
