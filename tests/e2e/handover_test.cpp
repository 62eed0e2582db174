/*
 * Starts the demo headless on a fresh device and waits for its window class to appear in the
 * window table. It then runs three more starts of the demo on the same device, with the commands
 * "lock", none and "quit". Each of those later starts must exit with 0. The first instance must
 * then end on its own, having recorded each command line in the order it was given.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "framework/platform/ipc/WindowTable.h"
#include "framework/platform/text/Unicode.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"

namespace {

std::vector<std::string> demo_env(const TempDevice& device) {
    return {"OSTREL_DEVICE=" + device.root().string(), "OSTREL_DISPLAY=headless"};
}

bool wait_for_window(const char16_t* class_name) {
    // Polls up to 1000 times at 10 ms, so it waits about ten seconds before giving up.
    for (int i = 0; i < 1000; ++i) {
        for (const auto& window : platform::enumerate_windows()) {
            if (window.class_name == class_name) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The UTF-16LE text of a file the demo wrote, without its byte-order mark.
std::string recorded(const TempDevice& device) {
    const std::string bytes = device.read_file("Temp/demo.txt");
    std::string text;
    // Starts past the two-byte mark and keeps only the low byte of each unit, so only ASCII text
    // comes through. For example, 6C 00 gives "l". The i + 1 bound drops a trailing odd byte.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += bytes[i];
    }
    return text;
}

}  // namespace

TEST(HandOver, SecondStartsHandTheirCommandLinesToTheFirst) {
    TempDevice device;
    Subprocess first({OSTREL_DEMO}, demo_env(device));
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(wait_for_window(u"HideraClass_OstrelDemo"));

    for (const char* command : {"lock", "", "quit"}) {
        std::vector<std::string> argv = {OSTREL_DEMO};
        // An empty command adds no argument, so the first instance records an empty line for that
        // start.
        if (*command) {
            argv.push_back(command);
        }
        EXPECT_EQ(run_subprocess(argv, demo_env(device)).status, 0) << command;
    }
    EXPECT_EQ(first.wait(20000), 0);
    EXPECT_EQ(recorded(device), "lock\n\nquit\n");
}
