#include "framework/foundation/core/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/foundation/io/TextFileWriter.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace foundation {

namespace {

const WString kMakerKey = u"HKEY_CURRENT_USER\\Software\\Ostrel";

using LogTest = ProgramLogTest;

}  // namespace

TEST_F(LogTest, InsertionOperatorsWriteTheirTexts) {
    set_log(1);
    log_stream() << "int " << -7 << " double " << 1.5 << " bool " << true << " point "
                 << Point{12, -3} << " wide " << u"\u00e9" << " empty " << u"" << "\n";
    EXPECT_EQ(log_file(),
              utf16_file(u"int -7 double 1.500000 bool true point 12 -3 wide \u00e9 empty \n"));
}

TEST_F(LogTest, SwitchingOnStartsAFreshFile) {
    set_log(1);
    log_stream() << "first\n";
    EXPECT_TRUE(log_is_on());
    set_log(0);
    log_stream() << "dropped\n";
    EXPECT_FALSE(log_is_on());
    set_log(1);
    log_stream() << "second\n";
    EXPECT_EQ(log_file(), utf16_file(u"second\n"));
    struct stat info;
    ASSERT_EQ(stat(device.host("Temp/Panemo.exe.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A start keeps its lines until it knows whether it is the program's first
// instance: the first empties the log and starts it with them, a start that
// hands its command line over adds them to the running instance's log and
// never empties it, also when the log switches off and on again.
TEST_F(LogTest, AStartHoldsItsLinesUntilItKnowsWhetherItIsTheFirstInstance) {
    const struct {
        const char* name;
        bool first_instance;
        const char16_t* released;
        const char16_t* switched_again;
    } cases[] = {
        {"the first instance", true, u"held\nafter\n", u"again\n"},
        {"a start that hands over", false, u"running\nheld\nafter\n",
         u"running\nheld\nafter\nagain\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_log(1);
        device.write_file("Temp/Panemo.exe.txt", utf16_file(u"running\n"));
        hold_log_until_instance_known();
        log_stream() << "held\n";
        EXPECT_EQ(log_file(), utf16_file(u"running\n")) << "nothing written while held";
        release_held_log(c.first_instance);
        log_stream() << "after\n";
        EXPECT_EQ(log_file(), utf16_file(c.released));
        set_log(0);
        log_stream() << "dropped\n";
        set_log(1);
        log_stream() << "again\n";
        EXPECT_EQ(log_file(), utf16_file(c.switched_again));
    }
    // The process is a first instance again for the other tests.
    hold_log_until_instance_known();
    release_held_log(true);
}

// The running instance's lines go after those a second start appended, not
// over them, and leave no hole.
TEST_F(LogTest, TheRunningLogWritesAfterWhatAnotherStartAppended) {
    set_log(1);
    hold_log_until_instance_known();
    release_held_log(true);
    log_stream() << "one\n";
    {
        TextFileWriter second_start(u"\\Temp\\Panemo.exe.txt", 2);
        const WString text = u"two\n";
        second_start.write(text.data(), text.data() + text.size());
    }
    log_stream() << "three\n";
    EXPECT_EQ(log_file(), utf16_file(u"one\ntwo\nthree\n"));
}

TEST_F(LogTest, MissingValueMeansOff) {
    log_stream() << "nothing\n";
    EXPECT_FALSE(log_is_on());
    EXPECT_FALSE(std::filesystem::exists(device.host("Temp/Panemo.exe.txt")));
}

// Threads writing while another switches the log on and off neither crash
// nor lose a switch, and leave the log working as before: the next call finds
// the last switch (on), and switching off and on again starts a fresh file.
TEST_F(LogTest, ThreadsSwitchingAndWritingLeaveAWorkingLog) {
    std::atomic<int> failed_switches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failed_switches] {
            for (int i = 0; i < 50; ++i) {
                if (t == 0 && !registry_write_dword(kMakerKey, u"Log", i % 2)) {
                    ++failed_switches;
                }
                log_stream() << "thread " << t << " line " << i << "\n";
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failed_switches.load(), 0);
    log_stream() << "after the threads\n";
    EXPECT_TRUE(log_is_on()) << "the last switch, i = 49, was on";
    set_log(0);
    log_stream() << "dropped\n";
    EXPECT_FALSE(log_is_on());
    set_log(1);
    log_stream() << "fresh\n";
    EXPECT_EQ(log_file(), utf16_file(u"fresh\n"));
}

TEST_F(LogTest, FatalErrorLogsAndFails) {
    set_log(1);
    // The child process opens the registry afresh instead of using the
    // connection it inherited.
    EXPECT_EXIT(
        {
            platform::Device::set_current(device.root());
            fatal_error("get_app_path()", "path is more then MAX_PATH long");
        },
        ::testing::ExitedWithCode(1),
        "Gluck: path is more then MAX_PATH long @ get_app_path\\(\\)");
    EXPECT_EQ(log_file(), utf16_file(u"Gluck: path is more then MAX_PATH long @ get_app_path()\n"));
}

TEST(TextFileWriter, ByteOrderMarkOnlyOnEmptyFiles) {
    TempDevice device;
    {
        TextFileWriter writer(u"\\Temp\\t.txt", 1);
        const WString text = u"a\r\n";
        writer.write(text.data(), text.data() + text.size());
    }
    {
        TextFileWriter writer(u"\\Temp\\t.txt", 2);
        const WString text = u"b";
        writer.write(text.data(), text.data() + text.size());
        EXPECT_FALSE(writer.failed());
    }
    EXPECT_EQ(device.read_file("Temp/t.txt"), utf16_file(u"a\r\nb"));
    device.write_file("Temp/empty.txt", "");
    { TextFileWriter writer(u"\\Temp\\empty.txt", 2); }
    EXPECT_EQ(device.read_file("Temp/empty.txt"), "\xFF\xFE");
    TextFileWriter nowhere(u"\\Missing\\x.txt", 1);
    EXPECT_TRUE(nowhere.failed());
}

}  // namespace foundation
