/*
 * Checks what `ostrel-device init` installs on a fresh TempDevice: the control-panel applet
 * libraries with their names and icons, file icons for programs and documents, and the journal
 * lines written when ctlpnl.exe starts an applet. Each test's SetUp runs init through the built
 * tool, then reloads the current device's config so that in-process calls see what the tool wrote.
 * tool() prefixes every command with the tool path and a --device option pointing at the same
 * root.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/foundation/libraries/AppletLibrary.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/icons/IconTable.h"
#include "framework/platform/text/Unicode.h"
#include "shell/launch/FileIcons.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"

using namespace panemo;

namespace fs = std::filesystem;

namespace {

// A device made by `ostrel-device init` from this build, current for the test.
class DeviceIconsToolTest : public testing::Test {
protected:
    SubprocessResult tool(std::vector<std::string> args) const {
        // The device_ member is built before SetUp runs, so its root exists and is current when
        // the tool runs.
        args.insert(args.begin(), {OSTREL_DEVICE_TOOL, "--device", device_.root().string()});
        return run_subprocess(args);
    }

    void SetUp() override {
        const SubprocessResult init = tool({"init"});
        ASSERT_EQ(init.status, 0) << init.out;
        // The tool wrote the config in another process; reloading makes the current device read
        // it.
        platform::Device::current().reload_config();
    }

    std::string journal() const {
        std::ifstream in(device_.root() / "journal.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The name of applet index of the descriptor, and whether it has an icon.
    static std::pair<WString, bool> inquire(const AppletLibrary& library, int index) {
        NewAppletInfo record{};
        // The size field is set before the call, which then fills the record.
        record.size = sizeof record;
        EXPECT_EQ(library.call(kAppletNewInquire, index, &record), 0) << index;
        const bool has_icon = record.icon != 0;
        if (has_icon) {
            // The icon is released at once, so inquiring leaves no handles alive in the table.
            platform::IconTable::instance().destroy(record.icon);
        }
        return {WString(record.name), has_icon};
    }

    TempDevice device_;
};

}  // namespace

TEST_F(DeviceIconsToolTest, InitInstallsTheAppletsOfItsModel) {
    // The device model whose numbering the applets follow: its own battery
    // applet and the system's power, memory, clock, Wi-Fi, phone and Bluetooth.
    EXPECT_EQ(platform::Device::current().config().get_string("oem_info"), "WIZA200");
    const auto main = AppletLibrary::open(u"\\Windows\\cplmain.cpl");
    const auto own = AppletLibrary::open(u"\\Windows\\mycpl.cpl");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(main->call(kAppletInit, 0, nullptr), 1);
    // A count of 24 puts the last index at 23, the Bluetooth entry below.
    EXPECT_EQ(main->call(kAppletGetCount, 0, nullptr), 24);
    const struct {
        const AppletLibrary* library;
        int index;
        const char16_t* name;
    } cases[] = {
        {main.get(), 2, u"Sounds & Notifications"},
        {main.get(), 3, u"Power"},
        {main.get(), 4, u"Memory"},
        {main.get(), 12, u"Regional Settings"},
        {main.get(), 16, u"Clock & Alarms"},
        {main.get(), 17, u"Wi-Fi"},
        {main.get(), 20, u"Phone"},
        {main.get(), 23, u"Bluetooth"},
        {own.get(), 7, u"Battery"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inquire(*c.library, c.index), std::make_pair(WString(c.name), true))
            << platform::utf16_to_utf8(c.name);
    }
    // Every applet has a picture, so the home screen offers all of them.
    for (const AppletLibrary* library : {main.get(), own.get()}) {
        for (int i = 0; i < library->call(kAppletGetCount, 0, nullptr); ++i) {
            EXPECT_TRUE(inquire(*library, i).second) << i;
        }
    }
}

TEST_F(DeviceIconsToolTest, InitGivesProgramsAndDocumentsTheirIcons) {
    device_.write_file("My Documents/a.txt", "a");
    device_.write_file("My Documents/a.unknown", "a");
    auto& icons = platform::IconTable::instance();
    // Each icon is destroyed after its check, so the live count must end where it started; a
    // leaked handle would raise it.
    const size_t live = icons.live_count();
    for (const char16_t* path :
         {u"\\Windows\\calc.exe", u"\\Windows\\ctlpnl.exe", u"\\Windows\\Icons",
          u"\\My Documents\\a.txt", u"\\My Documents\\a.unknown"}) {
        const platform::IconHandle icon = shell_file_icon(path);
        EXPECT_NE(icon, 0u) << platform::utf16_to_utf8(path);
        icons.destroy(icon);
    }
    EXPECT_EQ(icons.live_count(), live);
    // Init leaves an icon bitmap next to the program.
    EXPECT_TRUE(fs::is_regular_file(device_.fs() / "Windows" / "calc.exe.ico.bmp"));
    const fs::path magniva = device_.fs() / "Program Files" / "Ostrel" / "Magniva";
    // Magniva is checked only on builds that installed it.
    if (fs::exists(magniva / "Magniva.exe")) {
        EXPECT_TRUE(fs::is_regular_file(magniva / "Magniva.exe.ico.bmp"));
    }
}

TEST_F(DeviceIconsToolTest, StartingAnAppletRecordsIt) {
    // A bare library name resolves under \Windows, as the journal check below expects.
    ASSERT_EQ(tool({"system", "ctlpnl.exe", "cplmain.cpl,23"}).status, 0);
    ASSERT_EQ(tool({"system", "ctlpnl.exe", "\\Windows\\mycpl.cpl,7"}).status, 0);
    for (const char* unknown :
         {"cplmain.cpl,24", "nothing.cpl,0", "cplmain.cpl", "cplmain.cpl,x"}) {
        EXPECT_EQ(tool({"system", "ctlpnl.exe", unknown}).status, 1) << unknown;
    }
    std::vector<std::string> applets;
    std::istringstream lines(journal());
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(" applet ");
        if (at != std::string::npos) {
            // 8 is the length of " applet ", so only the text after it is kept, for example
            // "\Windows\cplmain.cpl,23 Bluetooth".
            applets.push_back(line.substr(at + 8));
        }
    }
    EXPECT_EQ(applets, (std::vector<std::string>{"\\Windows\\cplmain.cpl,23 Bluetooth",
                                                 "\\Windows\\mycpl.cpl,7 Battery"}));
}
