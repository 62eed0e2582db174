#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "shell/PanemoNamespace.h"
#include "shell/app/ShellController.h"
#include "shell/app/ShellElementKinds.h"
#include "tests/support/HeadlessLoop.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDevice.h"

namespace panemo {

// Panemo's controller in process: a fresh device with the program's folder,
// a headless application on a virtual clock under Panemo's profile, and the
// log on, the program's built content (OSTREL_PANEMO_DIR) installed in it;
// each test takes away what it needs missing.
class ShellTest : public ::testing::Test {
public:
    static constexpr const char* kFolder = "Program Files/Ostrel/Panemo/";

protected:
    void SetUp() override {
        setenv("OSTREL_DISPLAY", "headless", 1);
        set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
        ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", 1));
        install();
        platform::set_clock(clock_);
        app_ = std::make_unique<Application>(u"Panemo");
        app_->set_windowed(false);
        app_->set_fullscreen(get_screen_info().orientation);
    }
    void TearDown() override {
        controller.reset();
        app_.reset();
        platform::set_clock(nullptr);
        unsetenv("OSTREL_DISPLAY");
    }

    // Copies the built content (not the program itself).
    void install() {
        namespace fs = std::filesystem;
        const fs::path target = device.host(kFolder);
        fs::remove_all(target);
        fs::create_directories(target);
        fs::permissions(target, fs::perms::owner_all, fs::perm_options::replace);
        const fs::path source = OSTREL_PANEMO_DIR;
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            const fs::path relative = fs::relative(entry.path(), source);
            if (relative == "panemo") {
                continue;
            }
            if (entry.is_directory()) {
                fs::create_directories(target / relative);
            } else {
                fs::copy_file(entry.path(), target / relative);
            }
        }
    }

    void start(const WString& command_line) {
        controller = std::make_unique<ShellController>(app(), properties, command_line);
    }
    // A start up to the home screen.
    void start_loaded(const WString& command_line = ShellController::kRun) {
        start(command_line);
        run_for(600);
        ASSERT_NE(controller->form_main(), nullptr);
    }

    Application& app() { return *app_; }
    GameBase& game() { return app_->game_base(); }

    void run_for(int ms) { headless_loop::run_for(game(), *clock_, ms); }
    bool quit_requested() { return headless_loop::quit_requested(game()); }
    // The log written since the last call, as UTF-8.
    std::string take_log();

    TempDevice device;
    ProfileScope profile_{ShellController::profile()};
    BuiltinKinds kinds_;
    KindRegistration shell_kinds_{shell_element_kinds()};
    Properties properties;
    std::shared_ptr<platform::VirtualClock> clock_ = std::make_shared<platform::VirtualClock>(1000);
    std::unique_ptr<Application> app_;
    std::unique_ptr<ShellController> controller;

private:
    size_t log_seen_ = 0;
};

inline std::string ShellTest::take_log() {
    const std::string bytes = device.read_file("Temp/Panemo.exe.txt");
    std::string text;
    // UTF-16LE after its byte-order mark; the lines the tests look for are
    // ASCII.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                                    static_cast<uint8_t>(bytes[i + 1]) << 8);
        text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    const std::string fresh = text.substr(std::min(log_seen_, text.size()));
    log_seen_ = text.size();
    return fresh;
}

}  // namespace panemo
