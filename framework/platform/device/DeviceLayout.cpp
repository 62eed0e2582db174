/*
 * Maps the shell's special-folder ids to device paths and builds a new device's folders on the
 * host. create_device_layout makes fs/ and run/ under the root, checks run/ with
 * private_folder_problem, writes a default device.conf only when none exists, then creates \Temp,
 * the special folders and each storage card of the profile under fs/. The cards are read back from
 * device.conf, so an existing profile's cards are used, not the defaults. Each step runs only if
 * the earlier ones succeeded, and error holds the first failure's message.
 */
#include "framework/platform/device/DeviceLayout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceConfig.h"
#include "framework/platform/device/PrivateFolder.h"
#include "framework/platform/text/Unicode.h"

namespace fs = std::filesystem;

namespace platform {

const std::vector<SpecialFolder>& special_folders() {
    static const std::vector<SpecialFolder> folders = {
        {5, u"\\My Documents"},
        {36, u"\\Windows"},
        {7, u"\\Windows\\StartUp"},
        {6, u"\\Windows\\Favorites"},
        {2, u"\\Windows\\Start Menu\\Programs"},
        {11, u"\\Windows\\Start Menu"},
        {26, u"\\Application Data"},
        {38, u"\\Program Files"},
    };
    return folders;
}

WString special_folder_path(int id) {
    for (const auto& folder : special_folders()) {
        if (folder.id == id) {
            return folder.device_path;
        }
    }
    return {};
}

namespace {

bool make_private_dirs(const fs::path& path, std::string& error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        error = "cannot create " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Empty parts are dropped, so \Windows\\Start Menu gives fs_root/Windows/Start Menu and a path of
// only backslashes gives fs_root itself.
fs::path fs_path_of(const fs::path& fs_root, WStringView device_path) {
    fs::path result = fs_root;
    std::string part;
    for (const char c : utf16_to_utf8(device_path)) {
        if (c == '\\') {
            if (!part.empty()) {
                result /= part;
            }
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) {
        result /= part;
    }
    return result;
}

}  // namespace

bool create_device_layout(const fs::path& root, std::string& error) {
    // A mask of 077 makes every folder and file created here private to the user; the old mask is
    // restored at the end on every path.
    const mode_t old_mask = umask(077);
    bool ok = make_private_dirs(root / "fs", error) && make_private_dirs(root / "run", error);
    if (ok) {
        // create_directories leaves an existing run/ with its old rights, so it is narrowed here;
        // the check that follows reports whatever is still wrong.
        chmod((root / "run").c_str(), 0700);
        // One that is not ours cannot be made private, and is refused.
        if (std::string problem = private_folder_problem(root / "run"); !problem.empty()) {
            error = std::move(problem);
            ok = false;
        }
    }
    const fs::path config_file = root / "device.conf";
    if (ok && !fs::exists(config_file)) {
        const std::string text = DeviceConfig::defaults().to_text();
        // O_EXCL makes the open fail rather than overwrite a device.conf that appeared after the
        // exists check.
        const int fd = open(config_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // A short write counts as a failure as well.
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            error = "cannot write " + config_file.string() + ": " + std::strerror(errno);
            ok = false;
        }
        if (fd >= 0) {
            close(fd);
        }
    }
    if (ok) {
        std::vector<WString> folders = {u"\\Temp"};
        for (const auto& folder : special_folders()) {
            folders.push_back(folder.device_path);
        }
        for (const auto& card : DeviceConfig::load(config_file).storage_cards()) {
            // Appended, not u"\\" + name: GCC 12 takes that insert for an
            // overlapping copy when optimising (-Wrestrict).
            WString card_folder = u"\\";
            card_folder += utf8_to_utf16(card.name);
            folders.push_back(std::move(card_folder));
        }
        for (const auto& folder : folders) {
            // Stops at the first folder that cannot be made, with its message in error.
            if (!(ok = make_private_dirs(fs_path_of(root / "fs", folder), error))) {
                break;
            }
        }
    }
    umask(old_mask);
    return ok;
}

}  // namespace platform
