/*
 * Sets up a test running as Panemo and reads its log file from the device. SetUp gives the
 * program's path; set_log writes the registry switch. log_as_utf8 turns the log's UTF-16LE bytes
 * into UTF-8.
 */
#include "tests/support/ProgramLog.h"

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/text/Unicode.h"

using namespace foundation;

void ProgramLogTest::SetUp() {
    set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
}

void ProgramLogTest::set_log(uint32_t on) {
    ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", on));
}

std::string ProgramLogTest::log_file() const {
    return device.read_file("Temp/Panemo.exe.txt");
}

std::string ProgramLogTest::log_as_utf8() const {
    const std::string bytes = log_file();
    std::u16string units;
    // Starts at byte 2, past the byte-order mark; each pair is low byte first, e.g. 0x41 0x00
    // gives U+0041, and an odd last byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return platform::utf16_to_utf8(units);
}
