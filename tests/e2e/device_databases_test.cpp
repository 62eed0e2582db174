// The device's databases in a hostile world, end to end: a damaged file in
// place of one, a writer killed half-way, and a burst of writers beside both
// programs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "framework/platform/message_db/MessageDatabase.h"
#include "tests/e2e/PanemoDevice.h"
#include "tests/sms/SmsDevice.h"
#include "tests/support/KilledWriter.h"

using namespace pellow;

namespace {

using panemo_e2e::has;
using panemo_e2e::window_of;

namespace fs = std::filesystem;

constexpr const char* kUnreadKey = "HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread";

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class DeviceDatabases : public panemo_e2e::PanemoDevice {
protected:
    // Garbage bytes in place of a database, alone as a damaged copy would
    // come; the bytes written.
    std::string damage(const std::string& name) const {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(device.root() / (name + suffix));
        }
        std::mt19937 random(7);
        std::string bytes(16384, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        std::ofstream(device.root() / name, std::ios::binary) << bytes;
        fs::permissions(device.root() / name, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace);
        return bytes;
    }
    std::string bytes_of(const std::string& name) const {
        std::ifstream in(device.root() / name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

}  // namespace

// Pellow cannot work without its messages: a damaged messages.db ends it
// with a message naming the file. Without contacts and appointments both
// programs still work: they run and say once, in the log and on screen
// (standard error, headless), what they cannot read. Panemo never reads the
// messages. No program writes a file it could not open.
TEST_F(DeviceDatabases, ADamagedDatabaseIsNamedAndLeftAsItIs) {
    ASSERT_EQ(tool({"reg", "set", "HKEY_CURRENT_USER\\Software\\Ostrel", "Log", "dword:1"}).status,
              0);
    struct Case {
        const char* program;
        std::vector<std::string> argv;
        const char* file;
        int status;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"Pellow", {OSTREL_PELLOW}, "messages.db", 1, "Pellow: Cannot open the messages: "},
        {"Pellow", {OSTREL_PELLOW}, "pim.db", 0, "Pellow: Cannot open the contacts: "},
        {"Panemo",
         {OSTREL_PANEMO, "run"},
         "pim.db",
         0,
         "Panemo: Cannot open the contacts and appointments: "},
        {"Panemo", {OSTREL_PANEMO, "run"}, "messages.db", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " with a damaged " + c.file);
        const std::string bytes = damage(c.file);
        const auto run = run_subprocess(c.argv, scripted("wait 2000\nquit\n"), 60000, true);
        EXPECT_EQ(run.status, c.status) << run.out;
        if (c.said) {
            const std::string said =
                c.said + (device.root() / c.file).string() + " is damaged or unreadable.";
            EXPECT_EQ(occurrences(run.out, said), 1u) << run.out;
            const std::string log = platform::utf16_to_utf8(
                utf16_text(device.read_file(std::string("Temp/") + c.program + ".exe.txt")));
            EXPECT_EQ(occurrences(log, "MessageBox " + said), 1u) << log;
        } else {
            EXPECT_FALSE(has(run.out, "Cannot open")) << run.out;
        }
        EXPECT_EQ(bytes_of(c.file), bytes) << "the damaged file was written";
        EXPECT_FALSE(fs::exists(device.root() / (std::string(c.file) + "-wal")));
        // A fresh database for the next case.
        fs::remove(device.root() / c.file);
    }
}

// What comes after a writer killed between storing an unread message and
// counting it: the next writer, whatever it does, or a start of Pellow.
struct NextWriter {
    const char* name;
    std::vector<std::string> argv;
    int status;
    // Unread messages it adds itself.
    uint32_t adds;
};

void PrintTo(const NextWriter& next, std::ostream* out) {
    *out << next.name;
}

class AKilledWriter : public DeviceDatabases, public ::testing::WithParamInterface<NextWriter> {};

// The killed writer's count stays one short, and Pellow, whose valid cache
// it finds, was never started for the message. What comes next sets the
// count from the store, and the count so raised starts Pellow for it. Every
// Pellow started plays the script, so none outlives the test.
TEST_P(AKilledWriter, LeavesACountThatWhatComesNextSetsRight) {
    const std::vector<std::string> quitting = scripted("wait 2000\nquit\n");
    const auto first = run_subprocess({OSTREL_PELLOW}, quitting, 60000, true);
    ASSERT_EQ(first.status, 0) << first.out;
    platform::MessageDatabase* messages = platform::MessageDatabase::current();
    ASSERT_TRUE(messages);
    const auto inbox = messages->sms_folder(platform::FolderKind::Inbox);
    ASSERT_TRUE(inbox);
    const auto counted = messages->unread_count();
    ASSERT_TRUE(counted);
    ASSERT_EQ(reg(kUnreadKey, "Count"), "dword:" + std::to_string(*counted));
    const std::string announced = "start \\Program Files\\Ostrel\\Pellow\\Pellow.exe message";

    platform::MessageRow row;
    row.folder = *inbox;
    row.subject = u"unannounced";
    row.delivery_time = platform::MessageDatabase::now_ticks();
    row.sender_name = u"+15550177";
    row.sender_address = u"+15550177";
    ASSERT_TRUE(add_message_and_die_before_counting(row));
    ASSERT_EQ(messages->unread_count(), *counted + 1);
    ASSERT_EQ(reg(kUnreadKey, "Count"), "dword:" + std::to_string(*counted));
    ASSERT_FALSE(has(journal(), announced)) << journal();

    const auto next = run_subprocess(GetParam().argv, quitting, 60000, true);
    EXPECT_EQ(next.status, GetParam().status) << next.out;
    const auto now = messages->unread_count();
    ASSERT_TRUE(now);
    EXPECT_EQ(*now, *counted + 1 + GetParam().adds);
    EXPECT_EQ(reg(kUnreadKey, "Count"), "dword:" + std::to_string(*now));
    EXPECT_TRUE(has(journal(), announced)) << journal();
    EXPECT_TRUE(eventually([] { return !window_of(u"HideraClass_Pellow"); }, 60000));
}

INSTANTIATE_TEST_SUITE_P(
    Next, AKilledWriter,
    ::testing::Values(
        NextWriter{"APellowStart", {OSTREL_PELLOW}, 0, 0},
        NextWriter{"AnArrivingMessage",
                   {OSTREL_DEVICE_TOOL, "sms", "receive", "--from", "+15550188", "--text", "next"},
                   0,
                   1},
        NextWriter{
            "ADeleteThatFindsNothing", {OSTREL_DEVICE_TOOL, "sms", "delete", "999999"}, 1, 0}),
    [](const ::testing::TestParamInfo<NextWriter>& info) { return info.param.name; });

// Messages arrive and contacts change in a burst, every writer a process of
// its own, while Pellow and Panemo run and read both databases: each
// arriving message starts Pellow through the unread notification, too. No
// writer gives up on a busy database, every message is stored and the
// system's unread count is the store's.
TEST_F(DeviceDatabases, ABurstOfWritersBesideBothProgramsLosesNothing) {
    constexpr int kWriters = 50;
    Subprocess panemo({OSTREL_PANEMO, "run"}, env());
    Subprocess pellow({OSTREL_PELLOW}, env());
    ASSERT_TRUE(eventually([] { return window_of(u"HideraClass_Panemo"); }, 60000));
    ASSERT_TRUE(eventually([] { return window_of(u"HideraClass_Pellow"); }, 60000));
    const std::string contacts = tool({"contact", "list"}).out;
    const std::string oid = contacts.substr(0, contacts.find_first_of("\t\n"));
    ASSERT_FALSE(oid.empty()) << contacts;

    std::vector<std::unique_ptr<Subprocess>> writers;
    for (int i = 0; i < kWriters; ++i) {
        const std::string n = std::to_string(100 + i);
        writers.push_back(std::make_unique<Subprocess>(
            std::vector<std::string>{OSTREL_DEVICE_TOOL, "sms", "receive", "--from", "+1555000" + n,
                                     "--text", "burst " + n},
            env(), true));
        writers.push_back(std::make_unique<Subprocess>(
            std::vector<std::string>{OSTREL_DEVICE_TOOL, "contact", "change", oid,
                                     "Mobile=+1555111" + n},
            env(), true));
    }
    for (auto& writer : writers) {
        EXPECT_EQ(writer->wait(120000), 0) << writer->output();
    }

    const std::string inbox = tool({"sms", "list", "--folder", "inbox"}).out;
    int unread = 0;
    for (int i = 0; i < kWriters; ++i) {
        EXPECT_TRUE(has(inbox, "burst " + std::to_string(100 + i) + "\n")) << i;
    }
    std::istringstream lines(inbox);
    for (std::string line; std::getline(lines, line);) {
        unread += has(line, "\tinbox\t0x0\t") ? 1 : 0;
    }
    EXPECT_GE(unread, kWriters);
    EXPECT_EQ(reg(kUnreadKey, "Count"), "dword:" + std::to_string(unread));
    EXPECT_TRUE(window_of(u"HideraClass_Panemo"));
    EXPECT_TRUE(window_of(u"HideraClass_Pellow"));
}
