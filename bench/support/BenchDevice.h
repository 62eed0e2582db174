/*
 * Makes a fresh temporary folder, lays out a device in it and makes it current; the destructor
 * deletes the folder with everything in it.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceLayout.h"

// A device in a temporary folder for the whole run, made current; removed
// at the end.
class BenchDevice {
public:
    BenchDevice() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-bench-XXXXXX");
        // mkdtemp fills in the XXXXXX of `pattern` in place; if it fails, root_ stays empty and no
        // device is set up.
        if (mkdtemp(pattern.data())) {
            root_ = pattern;
            std::string error;
            platform::create_device_layout(root_, error);
            platform::Device::set_current(root_);
        }
    }
    ~BenchDevice() {
        // The error_code overload keeps remove_all from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Not copyable, so only one object removes the folder.
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};
