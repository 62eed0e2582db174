// The device's databases in a hostile world, end to end: a burst of writers
// beside both programs.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/PanemoDevice.h"

namespace {

using panemo_e2e::eventually;
using panemo_e2e::has;
using panemo_e2e::window_of;

constexpr const char* kUnreadKey = "HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread";

class DeviceDatabases : public panemo_e2e::PanemoDevice {};

}  // namespace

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
