#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "framework/platform/device/DeviceConfig.h"
#include "framework/platform/text/WString.h"

namespace platform {

// The simulated phone: a folder holding the phone's file system (fs/), its
// registry, stores, profile, run-time folder and journal. Programs find it
// through OSTREL_DEVICE, else $XDG_DATA_HOME/ostrel/device, else
// ~/.local/share/ostrel/device (default_root).
class Device {
public:
    // The device of this process. The first call locates it; a missing folder
    // is not created here (ostrel-device init makes devices).
    static Device& current();
    // Points this process at another device (tests, the device tool). Objects
    // that cache device state (the registry connection) follow on their next use.
    static void set_current(const std::filesystem::path& root);
    // OSTREL_DEVICE, else $XDG_DATA_HOME/ostrel/device when XDG_DATA_HOME is
    // absolute, else $HOME/.local/share/ostrel/device; empty when none of them
    // names a folder (no HOME), which device_problem reports.
    static std::filesystem::path default_root();
    // Incremented by every set_current, so caches can tell they are stale.
    static unsigned generation();
    // Incremented by every set_current and reload_config, so what is derived
    // from the profile can tell it is stale.
    static unsigned config_generation();

    explicit Device(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path fs_root() const { return root_ / "fs"; }
    std::filesystem::path registry_file() const { return root_ / "registry.db"; }
    std::filesystem::path config_file() const { return root_ / "device.conf"; }
    std::filesystem::path run_dir() const { return root_ / "run"; }
    std::filesystem::path journal_file() const { return root_ / "journal.log"; }

    // The profile, read from device.conf on first use (defaults when missing).
    const DeviceConfig& config() const;
    // Forgets the profile read so far; references from config() must not be
    // held across it.
    void reload_config();

    // Maps a device path ("\My Documents\a.txt", either separator, any case)
    // to the host path below fs/. Components match case-insensitively when no
    // exact match exists; "." and ".." are resolved and clamped at the device
    // root; a path through a symbolic link that leads outside fs/ has no host
    // path. Components that do not exist yet are kept as written, so the result
    // also names files and folders about to be created.
    std::optional<std::filesystem::path> host_path(WStringView device_path) const;

    // The device path of a host path below fs/ ("\" separators), if it is one.
    std::optional<WString> device_path(const std::filesystem::path& host) const;

private:
    std::filesystem::path root_;
    mutable std::mutex config_mutex_;
    mutable std::optional<DeviceConfig> config_;
};

}  // namespace platform
