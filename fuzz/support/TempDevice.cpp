#include "TempDevice.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "FuzzCheck.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceLayout.h"

namespace {

std::filesystem::path g_root;

void remove_device() {
    std::error_code ignored;
    std::filesystem::remove_all(g_root, ignored);
}

}  // namespace

const std::filesystem::path& TempDevice::root() {
    if (g_root.empty()) {
        std::string pattern = std::filesystem::temp_directory_path() / "ostrel-fuzz-XXXXXX";
        fuzz_check(mkdtemp(pattern.data()) != nullptr, "a temporary device folder is made");
        g_root = pattern;
        std::atexit(remove_device);
        std::string error;
        fuzz_check(platform::create_device_layout(g_root, error), "the device layout is made");
        platform::Device::set_current(g_root);
    }
    return g_root;
}

std::filesystem::path TempDevice::fs_root() {
    return std::filesystem::canonical(root() / "fs");
}

void TempDevice::write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    fuzz_check(static_cast<bool>(out.flush()), "a file of the temporary device is written");
}

std::string TempDevice::read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
