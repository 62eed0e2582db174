// Maps arbitrary device paths to host paths in a device whose fs/ holds a few
// files and folders (two differing only in case) and symbolic links: to a
// folder inside, to files and folders outside, up and out with "..", a
// dangling one and a loop. Every path that maps must stay inside fs/ once the
// part that exists is resolved, and must map back to the same host path from
// its own device path.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzCheck.h"
#include "TempDevice.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"

namespace {

namespace fs = std::filesystem;

// Checked independently of the device's own test: lexically, on paths
// without links.
bool is_within(const fs::path& path, const fs::path& base) {
    const fs::path relative = path.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

void link(const fs::path& target, const fs::path& at) {
    fuzz_check(symlink(target.c_str(), at.c_str()) == 0, "a link of the test device is made");
}

void make_device() {
    const fs::path root = TempDevice::root();
    const fs::path files = root / "fs";
    fs::create_directories(files / "My Documents" / "Sub");
    fs::create_directories(files / "Docs");
    fs::create_directories(files / "docs");
    fs::create_directories(root / "private");
    TempDevice::write_file(files / "My Documents" / "a.txt", "a");
    TempDevice::write_file(root / "private" / "secret", "s");
    link(files / "My Documents", files / "inside");
    link("Sub", files / "My Documents" / "relative");
    link(root / "private", files / "outside");
    link(root / "device.conf", files / "Outside File");
    link("../..", files / "up");
    link("../outside", files / "My Documents" / "back");
    link(files / "nowhere", files / "dangling");
    link("loop", files / "loop");
}

void check_path(const platform::Device& device, const fs::path& base, WStringView path) {
    const auto host = device.host_path(path);
    if (!host) {
        return;
    }
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(*host, error);
    if (error == std::errc::filename_too_long) {
        return;  // a name the host cannot hold names no file: nothing to reach
    }
    fuzz_check(!error, "a mapped path resolves");
    fuzz_check(is_within(resolved, base), "a mapped path stays inside fs/");
    const auto back = device.device_path(*host);
    fuzz_check(back.has_value(), "a mapped path has a device path");
    fuzz_check(device.host_path(*back) == host, "a mapped path maps back to itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) {
        return 0;
    }
    static const bool made = (make_device(), true);
    static const fs::path base = TempDevice::fs_root();
    (void)made;
    const platform::Device& device = platform::Device::current();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    check_path(device, base, platform::utf8_to_utf16(bytes));
    WString units;
    for (size_t i = 0; i + 1 < size; i += 2) {
        units += static_cast<WChar>(data[i] | (data[i + 1] << 8));
    }
    check_path(device, base, units);
    return 0;
}
