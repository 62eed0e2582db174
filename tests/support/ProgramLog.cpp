#include "tests/support/ProgramLog.h"

#include "framework/foundation/system/Paths.h"
#include "framework/foundation/system/Registry.h"

void ProgramLogTest::SetUp() {
    set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
}

void ProgramLogTest::set_log(uint32_t on) {
    ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", on));
}

std::string ProgramLogTest::log_file() const {
    return device.read_file("Temp/Panemo.exe.txt");
}
