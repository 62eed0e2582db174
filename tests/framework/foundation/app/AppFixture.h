/*
 * Test fixture that runs a real Application on the headless display and a virtual clock inside a
 * temporary device. Its helpers post window messages and dispatch them at once.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/animation/VisibilityAnimation.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/display/headless/HeadlessScreenWindow.h"
#include "framework/platform/window_messages/MessageNumbers.h"
#include "tests/framework/foundation/app/RecordingForm.h"
#include "tests/support/TempDevice.h"

namespace foundation {

// A headless application on a virtual clock in a fresh device.
class AppTest : public ::testing::Test {
protected:
    // The display variable and the clock are set before the Application is built, so it picks the
    // headless screen and the virtual time.
    AppTest() {
        setenv("OSTREL_DISPLAY", "headless", 1);
        platform::set_clock(clock_);
        app_ = std::make_unique<Application>(u"Test");
    }
    ~AppTest() override {
        // Teardown runs in reverse order, so the clock is still installed while the application is
        // destroyed.
        app_.reset();
        platform::set_clock(nullptr);
        unsetenv("OSTREL_DISPLAY");
    }

    Application& app() { return *app_; }
    GameBase& game() { return app_->game_base(); }
    platform::MessageQueue& queue() { return game().queue(); }
    platform::VirtualClock& clock() { return *clock_; }
    // Relies on the headless display selected in the constructor.
    platform::HeadlessScreenWindow& screen() {
        return static_cast<platform::HeadlessScreenWindow&>(*game().screen());
    }

    // Dispatches everything that is ready now, without moving the clock.
    void drain() {
        // Removes and dispatches messages until none is ready; a WM_QUIT is taken off the queue
        // without being dispatched and ends the loop.
        platform::Message message;
        while (queue().peek(message, platform::PeekMode::remove) &&
               message.message != platform::WM_QUIT) {
            queue().dispatch(message);
        }
    }
    void post(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0) {
        queue().post(game().main_window(), message, wparam, lparam);
        drain();
    }

    // Declared first, so the device exists before the application is made and outlives it.
    TempDevice device_;
    std::shared_ptr<platform::VirtualClock> clock_ = std::make_shared<platform::VirtualClock>(1000);
    std::unique_ptr<Application> app_;
};

}  // namespace foundation
