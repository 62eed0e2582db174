#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/TempDevice.h"

// A test on a fresh device, running as Panemo: its log, while the maker's
// registry value "Log" is on, is Temp/Panemo.exe.txt there.
class ProgramLogTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Switches the log on (non-zero) or off through the registry.
    void set_log(uint32_t on);
    // The log file's bytes; empty while there is none.
    std::string log_file() const;
    // The log's text as UTF-8, without its byte-order mark.
    std::string log_as_utf8() const;

    TempDevice device;
};
