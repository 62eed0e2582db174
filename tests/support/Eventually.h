#pragma once

#include <chrono>
#include <thread>

// Whether the check comes true within the time, measured on the clock: a
// check that runs a program takes long on a busy machine, and counting only
// the pauses between checks would wait many times the time given.
template <typename Check>
bool eventually(Check check, int timeout_ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        if (check()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return check();
}
