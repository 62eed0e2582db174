#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/program/ForegroundWindow.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/ProcessIdentity.h"
#include "framework/platform/ipc/WindowTable.h"
#include "framework/platform/window_messages/MessageQueue.h"

// The run loop of a headless application on a virtual clock, step by step,
// for tests that drive a program's controller in process.
namespace headless_loop {

// Dispatches what is ready now, without moving the clock; stops at (and
// takes) a quit request.
inline void drain(foundation::GameBase& game) {
    platform::Message message;
    while (game.queue().peek(message, platform::PeekMode::remove) &&
           message.message != platform::WM_QUIT) {
        game.queue().dispatch(message);
    }
}

// Lets time pass in frames of 10 ms: timers fire, messages are handled and
// the screen is drawn.
inline void run_for(foundation::GameBase& game, platform::VirtualClock& clock, int ms) {
    for (int passed = 0; passed < ms; passed += 10) {
        clock.advance(10);
        drain(game);
        game.frame(false);
    }
}

// Whether a quit was asked for; what is queued before it is dispatched.
inline bool quit_requested(foundation::GameBase& game) {
    platform::Message message;
    while (game.queue().peek(message, platform::PeekMode::remove)) {
        if (message.message == platform::WM_QUIT) {
            return true;
        }
        game.queue().dispatch(message);
    }
    return false;
}

// Another program's window, in front while this object lives: a window
// table entry of a process that runs beside the test (the one that started
// it), since this process's own windows count as the program's.
class OtherWindow {
public:
    OtherWindow() : folder_(platform::Device::current().run_dir()) {
        const auto owner = platform::ProcessIdentity::of(getppid());
        EXPECT_TRUE(owner);
        entry_.class_name = entry_.title = u"Other";
        entry_.pid = owner ? owner->pid : 0;
        entry_.process_start = owner ? owner->start_time : 0;
        entry_.socket_name = "other.sock";
        EXPECT_TRUE(platform::WindowTable::add(folder_, entry_, file_name_));
    }
    ~OtherWindow() { platform::WindowTable::remove(folder_, file_name_); }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    const platform::WindowEntry& entry() const { return entry_; }

private:
    std::filesystem::path folder_;
    platform::WindowEntry entry_;
    std::string file_name_;
};

// Another program's window comes to the front, until the result goes.
inline std::unique_ptr<OtherWindow> another_program_in_front() {
    auto other = std::make_unique<OtherWindow>();
    EXPECT_TRUE(platform::set_foreground(other->entry()));
    EXPECT_FALSE(foundation::main_window_in_front());
    return other;
}

}  // namespace headless_loop
