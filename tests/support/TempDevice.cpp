/*
 * Builds a device layout in a fresh mkdtemp folder and makes it the current device for the test,
 * then deletes the whole tree when the object goes. Files are written and read by paths relative
 * to the device's fs folder, with parent folders made on writing.
 */
#include "tests/support/TempDevice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceLayout.h"

namespace fs = std::filesystem;

TempDevice::TempDevice() {
    std::string pattern = (fs::temp_directory_path() / "ostrel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "mkdtemp failed";
    }
    root_ = pattern;
    std::string error;
    if (!platform::create_device_layout(root_, error)) {
        ADD_FAILURE() << error;
    }
    platform::Device::set_current(root_);
}

TempDevice::~TempDevice() {
    std::error_code ec;
    // Gives the owner back full rights on the root first, so a test that took them away does not
    // keep remove_all out. The error-code overloads keep the destructor from throwing.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
}

fs::path TempDevice::make_deep_device(size_t min_length) const {
    fs::path deep = root_;
    // Each step adds 26 characters (a separator plus the name). From a 23-character root, 200
    // needs seven steps, giving 205.
    while (deep.native().size() < min_length) {
        deep /= "a-rather-long-folder-name";
    }
    std::string error;
    if (!platform::create_device_layout(deep, error)) {
        ADD_FAILURE() << error;
    }
    platform::Device::set_current(deep);
    return deep;
}

void TempDevice::write_file(const std::string& relative, const std::string& bytes) const {
    const fs::path path = host(relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TempDevice::read_file(const std::string& relative) const {
    std::ifstream in(host(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
