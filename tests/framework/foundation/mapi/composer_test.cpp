/*
 * Tests the SMS and mail composer starts on a temporary device whose composer programs are entries
 * running /bin/true, so each start shows up only as a journal line. The os_major in device.conf
 * selects which composer is started. last_start reads the journal back into a program and its
 * arguments, so quoting is checked by splitting the command line again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/foundation/mapi/Composer.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace foundation {

namespace {

// A device whose composers are entries that start /bin/true, so each start
// is only recorded in the journal.
class ComposerTest : public ::testing::Test {
protected:
    ComposerTest() {
        for (const char* name : {"Windows/tmail.exe", "Windows/pmail.exe"}) {
            device_.write_file(name, "exec = /bin/true\n");
        }
    }
    void set_os_major(int major) {
        // Rewrites device.conf and reloads it, so each case can change os_major between starts.
        std::ofstream(device_.root() / "device.conf") << "os_major = " << major << "\n";
        platform::Device::current().reload_config();
    }
    // The program and arguments of the last start in the journal.
    std::vector<WString> last_start() {
        std::ifstream in(device_.root() / "journal.log");
        std::string line, start;
        while (std::getline(in, line)) {
            // Later matches overwrite earlier ones; at + 7 skips the seven characters of " start
            // ".
            const auto at = line.find(" start ");
            if (at != std::string::npos) {
                start = line.substr(at + 7);
            }
        }
        return platform::split_command_line(platform::utf8_to_utf16(start));
    }

    TempDevice device_;
};

}  // namespace

TEST_F(ComposerTest, SmsComposerGetsEachValueAsOneArgument) {
    struct Case {
        int os_major;
        const char16_t* number;
        const char16_t* text;
        const char16_t* program;
    };
    // An os_major of 5 or 3 starts tmail and 2 starts pmail. The last two cases carry quotes,
    // backslashes, a tab and a dash word, each of which must come back as one argument.
    const Case cases[] = {
        {5, u"+15550101", u"See you", u"\\Windows\\tmail.exe"},
        {5, u"+15550101", u"", u"\\Windows\\tmail.exe"},
        {2, u"555", u"He said \"hi\" \\", u"\\Windows\\pmail.exe"},
        {3, u"\"5\" 5", u"a\\\"b\t-to x", u"\\Windows\\tmail.exe"},
    };
    for (const Case& c : cases) {
        set_os_major(c.os_major);
        compose_sms(c.number, c.text);
        const std::vector<WString> expected = {c.program, u"-service", u"SMS", u"-to",
                                               c.number,  u"-body",    c.text};
        EXPECT_EQ(last_start(), expected) << platform::utf16_to_utf8(c.text);
    }
}

TEST_F(ComposerTest, EmptyTextStillPassesAnEmptyBody) {
    // With no os_major set, the program name is spelled with a capital T.
    EXPECT_EQ(composer_program(), u"\\Windows\\Tmail.exe");
    compose_sms(u"123", u"");
    std::ifstream in(device_.root() / "journal.log");
    std::stringstream text;
    text << in.rdbuf();
    // Even an empty body is written as a quoted empty argument, so -body always has a value after
    // it.
    EXPECT_NE(text.str().find("-service \"SMS\" -to \"123\" -body \"\"\n"), std::string::npos)
        << text.str();
}

TEST_F(ComposerTest, MailComposerTakesTheCallersLine) {
    set_os_major(2);
    // The caller's mail line comes back as a single argument after the program.
    compose_email(u"mailto:amy@example.com");
    EXPECT_EQ(last_start(),
              (std::vector<WString>{u"\\Windows\\pmail.exe", u"mailto:amy@example.com"}));
}

using ComposerLogTest = ProgramLogTest;

// Without a composer on the device nothing starts, but the stores walked and
// the command line are in the log.
TEST_F(ComposerLogTest, LogsTheStoresAndTheCommandLine) {
    set_log(1);
    compose_sms(u"123", u"");
    // The log is a UTF-16 file, so the expected text is built with utf16_file.
    EXPECT_EQ(log_file(), utf16_file(u"Store name: ActiveSync\nStore name: SMS\n"
                                     u"cmd_line = -service \"SMS\" -to \"123\" -body \"\"\n"));
}

}  // namespace foundation
