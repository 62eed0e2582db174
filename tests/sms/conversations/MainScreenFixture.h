#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/window_messages/MessageQueue.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "sms/PellowNamespace.h"
#include "sms/app/AppController.h"
#include "tests/sms/SmsDevice.h"
#include "tests/support/ProfileScope.h"

namespace pellow {

// Pellow's screens in process: a device with its messages (SmsDevice), the
// program's built content (OSTREL_PELLOW_DIR) installed in it, and a
// headless application on a virtual clock under Pellow's profile. Tests
// build their store and screens after SetUp and drop them in drop_screens.
class PellowScreenTest : public SmsDevice {
public:
    static constexpr const char* kFolder = "Program Files/Ostrel/Pellow/";

protected:
    void SetUp() override {
        SmsDevice::SetUp();
        install(true);
        setenv("OSTREL_DISPLAY", "headless", 1);
        platform::set_clock(clock_);
        app_ = std::make_unique<Application>(u"Pellow");
        app_->set_windowed(false);
        app_->set_fullscreen(get_screen_info().orientation);
    }
    void TearDown() override {
        drop_screens();
        app_.reset();
        platform::set_clock(nullptr);
        unsetenv("OSTREL_DISPLAY");
    }
    // Tests that own screens release them here, before the application.
    virtual void drop_screens() {}

    // Copies the built content (not the program itself); without
    // `both_languages` only English, and without `both_skins` only the
    // light skin, so the menu offers no choice of either.
    void install(bool both_languages, bool both_skins = false) {
        namespace fs = std::filesystem;
        const fs::path target = device.host(kFolder);
        fs::remove_all(target);
        fs::create_directories(target);
        fs::permissions(target, fs::perms::owner_all, fs::perm_options::replace);
        const fs::path source = OSTREL_PELLOW_DIR;
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            const fs::path relative = fs::relative(entry.path(), source);
            if (relative == "pellow" || (!both_languages && relative == "Russian.lng") ||
                (!both_skins && relative == "skins/bin/dark.skin")) {
                continue;
            }
            if (entry.is_directory()) {
                fs::create_directories(target / relative);
            } else {
                fs::copy_file(entry.path(), target / relative);
            }
        }
    }

    // The language and skin a user start chooses.
    bool load_english() {
        return properties.load(u"\\Program Files\\Ostrel\\Pellow\\English.lng") &&
               properties.load_skin(u"\\Program Files\\Ostrel\\Pellow\\skins\\bin\\default.skin",
                                    get_screen_info());
    }

    Application& app() { return *app_; }
    GameBase& game() { return app_->game_base(); }

    // Dispatches what is ready now, without moving the clock; a quit stops
    // it and is remembered for quit_requested.
    void drain() {
        platform::Message message;
        while (game().queue().peek(message, platform::PeekMode::remove)) {
            if (message.message == platform::WM_QUIT) {
                quit_seen_ = true;
                return;
            }
            game().queue().dispatch(message);
        }
    }
    // Lets time pass in frames of 10 ms: timers fire, messages are handled
    // and the screen is drawn.
    void run_for(int ms) {
        for (int passed = 0; passed < ms; passed += 10) {
            clock_->advance(10);
            drain();
            game().frame(false);
        }
    }
    // Whether a quit was asked for (left in the queue).
    bool quit_requested() {
        if (std::exchange(quit_seen_, false)) {
            return true;
        }
        platform::Message message;
        while (game().queue().peek(message, platform::PeekMode::remove)) {
            if (message.message == platform::WM_QUIT) {
                return true;
            }
            game().queue().dispatch(message);
        }
        return false;
    }

    ProfileScope profile_{AppController::profile()};
    bool quit_seen_{false};
    BuiltinKinds kinds_;
    Properties properties;
    std::shared_ptr<platform::VirtualClock> clock_ = std::make_shared<platform::VirtualClock>(1000);
    std::unique_ptr<Application> app_;
};

}  // namespace pellow
