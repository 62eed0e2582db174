#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "shell/PanemoNamespace.h"
#include "shell/store/ItemStore.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/support/Subprocess.h"

namespace panemo {

// A headless shell running as Panemo in a fresh device, with its log on.
class StoreTest : public AppTest {
protected:
    static constexpr const char* kAppFolder = "Program Files/Ostrel/Panemo";

    StoreTest() {
        set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
        std::filesystem::create_directories(device_.host(kAppFolder));
        registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", 1);
    }

    // The device as the device tool's init makes it: its start menu and
    // aliases, its two applet libraries and the model they are numbered for.
    void init_device() {
        const auto result =
            run_subprocess({OSTREL_DEVICE_TOOL, "--device", device_.root().string(), "init"});
        ASSERT_EQ(result.status, 0) << result.out;
        platform::Device::current().reload_config();
    }

    ItemStore& open_store() {
        store_ = std::make_unique<ItemStore>();
        return *store_;
    }
    void close_store() { store_.reset(); }

    // A UTF-16 text file of the device (after its FF FE).
    std::u16string text_file(const std::string& relative) const {
        const std::string bytes = device_.read_file(relative);
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                                 static_cast<uint8_t>(bytes[i + 1]) << 8));
        }
        return text;
    }
    std::u16string log() const { return text_file("Temp/Panemo.exe.txt"); }
    std::string app_file(const std::string& name) const {
        return std::string(kAppFolder) + "/" + name;
    }

    // Goes before the application.
    std::unique_ptr<ItemStore> store_;
};

}  // namespace panemo
