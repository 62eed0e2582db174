#pragma once

#include <gtest/gtest.h>

#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/system/ForegroundWindow.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/messages/MessageQueue.h"

// The run loop of a headless application on a virtual clock, step by step,
// for tests that drive a program's controller in process.
namespace headless_loop {

// Dispatches what is ready now, without moving the clock; stops at (and
// takes) a quit request.
inline void drain(GameBase& game) {
    platform::Message message;
    while (game.queue().peek(message, platform::PeekMode::remove) &&
           message.message != platform::WM_QUIT) {
        game.queue().dispatch(message);
    }
}

// Lets time pass in frames of 10 ms: timers fire, messages are handled and
// the screen is drawn.
inline void run_for(GameBase& game, platform::VirtualClock& clock, int ms) {
    for (int passed = 0; passed < ms; passed += 10) {
        clock.advance(10);
        drain(game);
        game.frame(false);
    }
}

// Whether a quit was asked for; what is queued before it is dispatched.
inline bool quit_requested(GameBase& game) {
    platform::Message message;
    while (game.queue().peek(message, platform::PeekMode::remove)) {
        if (message.message == platform::WM_QUIT) {
            return true;
        }
        game.queue().dispatch(message);
    }
    return false;
}

// Another program's window comes to the front.
inline void another_program_in_front() {
    platform::WindowEntry other;
    other.id = 999999;
    other.pid = 1;
    other.class_name = u"Other";
    other.socket_name = "other";
    ASSERT_TRUE(platform::set_foreground(other));
    ASSERT_FALSE(main_window_in_front());
}

}  // namespace headless_loop
