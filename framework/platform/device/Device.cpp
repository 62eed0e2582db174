/*
 * Keeps the process's current Device behind a mutex, building it from default_root on first use,
 * and counts replacements and profile reloads in two atomic generations that caches compare
 * against. Each Device normalises its root, loads its profile lazily under its own mutex, and
 * translates between device paths and host paths below fs/. host_path walks the path one component
 * at a time, trying an exact name first and a case-insensitive one next, and refuses symbolic
 * links that resolve outside fs/.
 */
#include "framework/platform/device/Device.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/platform/text/Unicode.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::mutex g_device_mutex;
std::unique_ptr<Device> g_device;
std::atomic<unsigned> g_generation{0};
std::atomic<unsigned> g_config_generation{0};

// Compares whole components, so base /a/b does not contain /a/bc, and a path equal to base counts
// as within it.
bool is_within(const fs::path& path, const fs::path& base) {
    auto p = path.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++p) {
        if (p == path.end() || *p != *b) {
            return false;
        }
    }
    return true;
}

// The device path's components after "." and ".." are applied; ".." at the
// root stays at the root.
std::optional<std::vector<WString>> split_components(WStringView device_path) {
    std::vector<WString> parts;
    WString current;
    // Empty pieces from doubled or leading separators are dropped; "\a\..\..\b" leaves just "b",
    // since ".." at the root does nothing.
    auto push = [&] {
        if (current.empty() || current == u".") {
        } else if (current == u"..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else {
            parts.push_back(current);
        }
        current.clear();
    };
    for (const WChar c : device_path) {
        // A path with an embedded zero unit has no components and thus no host path.
        if (c == 0) {
            return std::nullopt;
        }
        if (c == u'\\' || c == u'/') {
            push();
        } else {
            current += c;
        }
    }
    push();
    return parts;
}

// The entry of folder whose name equals name ignoring case; the first in byte
// order when several do, so the choice does not depend on directory order.
std::optional<std::string> find_case_insensitive(const fs::path& folder, WStringView name) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return std::nullopt;
    }
    const WString wanted = lower_text(name);
    std::optional<std::string> best;
    // Keeping the smallest match in byte order makes the pick the same whatever order readdir
    // returns entries in.
    while (const dirent* entry = readdir(dir)) {
        const std::string entry_name = entry->d_name;
        if (lower_text(utf8_to_utf16(entry_name)) == wanted && (!best || entry_name < *best)) {
            best = entry_name;
        }
    }
    closedir(dir);
    return best;
}

}  // namespace

Device& Device::current() {
    std::lock_guard lock(g_device_mutex);
    if (!g_device) {
        // The first call builds the device from default_root, which is empty when no variable
        // names a folder.
        g_device = std::make_unique<Device>(default_root());
    }
    return *g_device;
}

void Device::set_current(const fs::path& root) {
    std::lock_guard lock(g_device_mutex);
    g_device = std::make_unique<Device>(root);
    // Both counters move, since a new device also brings a new profile.
    ++g_generation;
    ++g_config_generation;
}

unsigned Device::generation() {
    return g_generation.load();
}

unsigned Device::config_generation() {
    return g_config_generation.load();
}

fs::path Device::default_root() {
    if (const char* dir = std::getenv("OSTREL_DEVICE"); dir && *dir) {
        return fs::path(dir);
    }
    // The base directories are absolute paths; a relative one is ignored, as
    // the XDG rules say, and so is a relative HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return fs::path(data) / "ostrel" / "device";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return fs::path(home) / ".local" / "share" / "ostrel" / "device";
    }
    return {};
}

Device::Device(fs::path root) : root_(root.empty() ? root : fs::absolute(root).lexically_normal()) {
    // A trailing separator leaves an empty file name after normalising, so "/x/dev/" becomes
    // "/x/dev".
    if (root_.has_filename() == false && root_.has_parent_path()) {
        root_ = root_.parent_path();
    }
}

const DeviceConfig& Device::config() const {
    std::lock_guard lock(config_mutex_);
    // Loaded once and kept until reload_config; the returned reference points into config_.
    if (!config_) {
        config_ = DeviceConfig::load(config_file());
    }
    return *config_;
}

void Device::reload_config() {
    std::lock_guard lock(config_mutex_);
    config_.reset();
    // Only the profile counter moves; the device itself is unchanged.
    ++g_config_generation;
}

std::optional<fs::path> Device::host_path(WStringView device_path) const {
    const auto parts = split_components(device_path);
    if (!parts) {
        return std::nullopt;
    }
    std::error_code error;
    // When fs/ cannot be resolved, for instance because it is missing, its path as written becomes
    // the base.
    fs::path base = fs::canonical(fs_root(), error);
    if (error) {
        base = fs_root();
    }
    fs::path result = base;
    bool exists = true;
    for (const WString& part : *parts) {
        const std::string name = utf16_to_utf8(part);
        // Once one component is missing, the rest are appended as written without lookups;
        // "\Docs\new\a.txt" with no "new" folder ends in Docs/new/a.txt.
        if (!exists) {
            result /= name;
            continue;
        }
        struct stat info;
        // lstat rather than stat, so a link is seen as a link and checked below instead of being
        // followed.
        if (lstat((result / name).c_str(), &info) == 0) {
            result /= name;
        } else if (auto match = find_case_insensitive(result, part)) {
            result /= *match;
            lstat(result.c_str(), &info);
        } else {
            result /= name;
            exists = false;
            continue;
        }
        if (S_ISLNK(info.st_mode)) {
            // Follow a link only when where it leads is inside the device;
            // a dangling link cannot be checked and is refused.
            std::error_code error;
            // canonical resolves every link in the chain, so a link to a link outside fs/ is
            // refused too; the walk then continues from the resolved target.
            fs::path target = fs::canonical(result, error);
            if (error || !is_within(target, base)) {
                return std::nullopt;
            }
            result = target;
        }
    }
    return result;
}

std::optional<WString> Device::device_path(const fs::path& host) const {
    std::error_code error;
    // weakly_canonical lets a host path that does not exist yet still map, as long as its existing
    // prefix lies below fs/.
    const fs::path base = fs::weakly_canonical(fs_root(), error);
    const fs::path path = fs::weakly_canonical(host, error);
    if (error || !is_within(path, base)) {
        return std::nullopt;
    }
    WString out;
    for (const auto& part : path.lexically_relative(base)) {
        // The base itself yields ".", which is skipped, so fs/ itself maps to "\".
        if (part == ".") {
            continue;
        }
        out += u'\\';
        out += utf8_to_utf16(part.string());
    }
    return out.empty() ? WString(u"\\") : out;
}

}  // namespace platform
