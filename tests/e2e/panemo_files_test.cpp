// Panemo end to end with files that are not what they should be: a page
// file that cannot be read is kept through a start and quit, and a huge
// shortcut in the start menu does not hold up the first start.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "framework/foundation/io/MemoryWriter.h"
#include "tests/e2e/PanemoDevice.h"

using namespace foundation;

namespace {

using namespace panemo_e2e;

constexpr const char* kLog = "Temp/Panemo.exe.txt";

class PanemoFiles : public panemo_e2e::PanemoDevice {
protected:
    // A plain start and quit, with the log on.
    SubprocessResult start_and_quit() const {
        tool({"reg", "set", "HKEY_CURRENT_USER\\Software\\Ostrel", "Log", "dword:1"});
        return run_subprocess({OSTREL_PANEMO, "run"}, scripted("wait 1500\nquit\n"), 60000, true);
    }
    // The log's text, its UTF-16 units narrowed (it holds ASCII here).
    std::string log() const {
        const std::string bytes = device.read_file(kLog);
        std::string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text += bytes[i];
        }
        return text;
    }
};

}  // namespace

// Something that is there but is no page file to read (a FIFO, a folder,
// far too large a file) is not a missing file: the home screen shows its
// default page, says so in its log and never writes its pages over it.
TEST_F(PanemoFiles, APageFileThatCannotBeReadIsKeptThroughAStartAndQuit) {
    const fs::path file = device.host(kPageFile);
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<bool()> kept;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         [&] { return fs::is_fifo(file); }},
        {"a folder", [&] { fs::create_directory(file); }, [&] { return fs::is_directory(file); }},
        {"a file larger than any page file",
         [&] {
             device.write_file(kPageFile, std::string(4, '\0'));
             fs::resize_file(file, 600u << 20);
         },
         [&] { return fs::is_regular_file(file) && fs::file_size(file) == (600u << 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.make();
        const auto run = start_and_quit();
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(c.kept());
        EXPECT_TRUE(has(log(), "pages.db was not read; it is kept and the pages are not saved"))
            << log();
    }
}

// A page file cut short loads the icons before the cut and is kept as it
// is until the user changes the pages: also when they are more than a page
// of the screen holds, so that the start moves some on to the next page.
TEST_F(PanemoFiles, APageFileCutShortIsKeptThroughAStartAndQuit) {
    MemoryWriter writer;
    constexpr int kIcons = 40;
    write_int(writer, kIcons + 1, 4);
    for (int i = 0; i < kIcons; ++i) {
        write_int(writer, 0, 4);
        write_string(writer, i % 2 ? u"battery" : u"clock");
        write_string(writer, u"");
    }
    write_int(writer, 0, 4);
    const std::string cut(writer.bytes.begin(), writer.bytes.end());
    device.write_file(kPageFile, cut);
    const auto run = start_and_quit();
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(device.read_file(kPageFile), cut);
}

// A shortcut far larger than any is refused by its size alone: the first
// start goes on with the other shortcuts and builds its default page.
TEST_F(PanemoFiles, AHugeShortcutDoesNotHoldUpTheFirstStart) {
    const std::string huge = "Windows/Start Menu/Programs/Huge.lnk";
    device.write_file(huge, "8#calc.exe");
    fs::resize_file(device.host(huge), 200u << 20);
    const auto run = start_and_quit();
    EXPECT_EQ(run.status, 0) << run.out;
    const auto pages = kinds_by_page(device.read_file(kPageFile));
    ASSERT_FALSE(pages.empty()) << "the default page was saved";
    EXPECT_EQ(pages[0].front(), "plus");
    EXPECT_TRUE(has(log(), "Huge.lnk: larger than 65536 bytes")) << log();
}
