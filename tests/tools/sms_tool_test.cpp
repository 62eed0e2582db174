/*
 * Drives the device tool's sms, reg, system and journal commands as child processes against a
 * fresh device. The results are read back through the tool's own output, the journal and, in one
 * test, the message database opened in this process. SetUp runs init, which adds sample messages
 * leaving an unread count of 1, and makes the device current for in-process access. The tests
 * cover that count across receive, read and delete, refusal on a full disk, concurrent writers,
 * the escaping of control characters, argument errors, the background send and the compose journal
 * line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/message_db/MessageDatabase.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;
using platform::FolderKind;
using platform::MessageDatabase;

namespace {

// A device made by the tool, driven by the tool and read back in this process.
class SmsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(run({"init"}).status, 0);
        // Pointing the current device at the tool's root lets MessageDatabase::current() below
        // open the same store the tool writes.
        platform::Device::set_current(device_.root());
    }
    SubprocessResult run(std::vector<std::string> args) {
        args.insert(args.begin(), {OSTREL_DEVICE_TOOL, "--device", device_.root().string()});
        // Every call gets a 20000 timeout.
        return run_subprocess(args, {}, 20000, true);
    }
    std::string count() {
        // The tool prints the count as "dword:N" followed by a newline.
        return run({"reg", "get", "HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread",
                    "Count"})
            .out;
    }
    std::vector<std::string> listed(const std::string& folder) {
        std::istringstream lines(run({"sms", "list", "--folder", folder}).out);
        std::vector<std::string> result;
        for (std::string line; std::getline(lines, line);) {
            result.push_back(line);
        }
        return result;
    }
    std::string journal() {
        std::ifstream in(device_.root() / "journal.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDevice device_;
};

}  // namespace

TEST_F(SmsToolTest, InitAddsSamplesOnce) {
    // init leaves two inbox messages, one sent message and one unread.
    EXPECT_EQ(listed("inbox").size(), 2u);
    EXPECT_EQ(listed("sent").size(), 1u);
    EXPECT_EQ(count(), "dword:1\n");
    ASSERT_EQ(run({"init"}).status, 0);
    EXPECT_EQ(listed("inbox").size(), 2u);
}

TEST_F(SmsToolTest, ReceiveReadAndDeleteKeepTheCount) {
    const auto received = run({"sms", "receive", "--from", "+15550177", "--name", "Eve", "--text",
                               "Hi\nthere", "--time", "2026-03-04T05:06:07Z"});
    ASSERT_EQ(received.status, 0) << received.out;
    // The first line of the receive output is the new message's id.
    const std::string id = received.out.substr(0, received.out.find('\n'));
    EXPECT_EQ(count(), "dword:2\n");
    const auto inbox = listed("inbox");
    ASSERT_EQ(inbox.size(), 3u);
    // A list line gives the id, the folder, the flags in hex (0x0 for this unread message), the
    // time, the sender and the text, with the newline escaped as \n.
    EXPECT_EQ(inbox.back(), id + "\tinbox\t0x0\t2026-03-04T05:06:07Z\t+15550177\tHi\\nthere");

    const auto read = run({"sms", "read", id});
    ASSERT_EQ(read.status, 0);
    EXPECT_NE(read.out.find("From: +15550177\nName: Eve\n"), std::string::npos) << read.out;
    EXPECT_EQ(count(), "dword:1\n");
    EXPECT_EQ(run({"sms", "receive", "--from", "1", "--text", "x"}).status, 0);
    EXPECT_EQ(count(), "dword:2\n");
    // Deleting a message already read leaves the count at 2, and deleting it again or reading it
    // then fails with status 1.
    EXPECT_EQ(run({"sms", "delete", id}).status, 0);
    EXPECT_EQ(count(), "dword:2\n");
    EXPECT_EQ(run({"sms", "delete", id}).status, 1);
    EXPECT_EQ(run({"sms", "read", id}).status, 1);
}

// On a full disk the store is read as it is, and what cannot be written says
// that the disk is full, changing nothing; a store that cannot even be
// opened says so too.
TEST_F(SmsToolTest, OnAFullDiskWhatCannotBeWrittenSaysSo) {
    // Reruns OnAFullDiskWork on a 16 MiB disk (16 << 20 bytes); where no such disk can be made,
    // this test is skipped.
    if (!run_on_small_disk("SmsToolTest.OnAFullDiskWork", device_.root() / "small", 16 << 20)) {
        GTEST_SKIP() << kNoSmallDisk;
    }
}

// The work of the test above, on its small disk.
TEST_F(SmsToolTest, OnAFullDiskWork) {
    // Skips unless started by the test above, so a normal run does not do this work twice.
    if (!on_small_disk_run()) {
        GTEST_SKIP() << "run by OnAFullDiskWhatCannotBeWrittenSaysSo";
    }
    const std::optional<fs::path> disk = enter_small_disk();
    if (!disk) {
        GTEST_SKIP() << kNoSmallDisk;
    }
    const fs::path phone = *disk / "phone";
    const fs::path bare = *disk / "bare";
    const auto on = [&](const fs::path& root, std::vector<std::string> args) {
        args.insert(args.begin(), {OSTREL_DEVICE_TOOL, "--device", root.string()});
        return run_subprocess(args, {}, 20000, true);
    };
    for (const fs::path& root : {phone, bare}) {
        const auto made = on(root, {"init"});
        ASSERT_EQ(made.status, 0) << made.out;
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // The bare device loses its message store with its -wal and -shm files, so listing it must
        // first create the store, which the full disk refuses.
        fs::remove(bare / (std::string("messages.db") + suffix));
    }
    const std::string inbox = on(phone, {"sms", "list", "--folder", "inbox"}).out;
    // The sample from Tom Lind is unread.
    const size_t unread = inbox.find("\t0x0\t");
    ASSERT_NE(unread, std::string::npos) << inbox;
    // When the unread line is the first, rfind gives npos, and npos + 1 wraps to 0.
    const size_t line = inbox.rfind('\n', unread) + 1;  // npos + 1: the first line
    const std::string id = inbox.substr(line, inbox.find('\t', line) - line);
    // The id and the inbox listing are taken before the disk is filled; afterwards only reading
    // can still work.
    ASSERT_TRUE(fill_disk(*disk));

    const std::string db = (phone / "messages.db").string();
    struct Case {
        fs::path root;
        std::vector<std::string> args;
        std::string said;
    };
    const Case cases[] = {
        {phone,
         {"sms", "receive", "--from", "+15550177", "--text", "Hi"},
         "cannot store the message in " + db + ": the disk is full"},
        {phone, {"sms", "read", id}, "cannot mark message " + id + " read: the disk is full"},
        {phone, {"sms", "delete", id}, "cannot delete message " + id + ": the disk is full"},
        {bare,
         {"sms", "list"},
         "cannot open " + (bare / "messages.db").string() + ": the disk is full"},
    };
    for (const Case& c : cases) {
        const auto result = on(c.root, c.args);
        EXPECT_EQ(result.status, 1) << c.args[1];
        EXPECT_NE(result.out.find("ostrel-device: " + c.said + "\n"), std::string::npos)
            << c.args[1] << ": " << result.out;
    }
    // After all the refused writes, the inbox listing is the same as before the disk was filled.
    EXPECT_EQ(on(phone, {"sms", "list", "--folder", "inbox"}).out, inbox) << "nothing changed";
}

// Writers that publish at the same time must leave the count of the last
// state, not of an earlier one.
TEST_F(SmsToolTest, ConcurrentReceiversLeaveTheRightCount) {
    constexpr int kWriters = 6;
    std::vector<std::unique_ptr<Subprocess>> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.push_back(std::make_unique<Subprocess>(
            std::vector<std::string>{OSTREL_DEVICE_TOOL, "--device", device_.root().string(), "sms",
                                     "receive", "--from", std::to_string(i), "--text", "x"}));
    }
    for (auto& writer : writers) {
        EXPECT_EQ(writer->wait(20000), 0);
    }
    // init leaves 1 unread, so six receivers must give 7. A lost update from writers running at
    // the same time would give less.
    EXPECT_EQ(count(), "dword:" + std::to_string(kWriters + 1) + "\n");
}

// Nothing a sender writes reaches the terminal as a control sequence: the
// list escapes it, and a message shown keeps only its line ends.
TEST_F(SmsToolTest, WhatASenderWroteIsEscaped) {
    const auto received =
        run({"sms", "receive", "--from", "+1\x1b[2J", "--name", "Eve\x1b]0;title\x07", "--text",
             "Hi\r\n\x1b[31mred\tand C:\\x\nend"});
    ASSERT_EQ(received.status, 0) << received.out;
    const std::string id = received.out.substr(0, received.out.find('\n'));
    const auto inbox = listed("inbox");
    ASSERT_EQ(inbox.size(), 3u);
    // In the list, ESC, CR, LF and tab become escapes and a backslash is doubled, so nothing raw
    // reaches a terminal.
    EXPECT_EQ(inbox.back().substr(inbox.back().find("\t+1")),
              "\t+1\\x1b[2J\tHi\\r\\n\\x1b[31mred\\tand C:\\\\x\\nend");
    const auto read = run({"sms", "read", id});
    ASSERT_EQ(read.status, 0);
    EXPECT_EQ(read.out.find('\x1b'), std::string::npos) << read.out;
    EXPECT_NE(read.out.find("From: +1\\x1b[2J\nName: Eve\\x1b]0;title\\x07\n"), std::string::npos)
        << read.out;
    // A shown message keeps its real line feeds but escapes CR, ESC and tab, and there a single
    // backslash stays single.
    EXPECT_NE(read.out.find("\n\nHi\\r\n\\x1b[31mred\\tand C:\\x\nend\n"), std::string::npos)
        << read.out;
}

TEST_F(SmsToolTest, TheJournalIsShownWithoutControlCharacters) {
    ASSERT_EQ(run({"system", "iexplore.exe", "http://x/\x1b[2J\x07"}).status, 0);
    const auto journal = run({"journal"});
    ASSERT_EQ(journal.status, 0);
    EXPECT_EQ(journal.out.find('\x1b'), std::string::npos) << journal.out;
    // The journal command escapes the ESC and BEL written into the address.
    EXPECT_NE(journal.out.find(" iexplore http://x/\\x1b[2J\\x07\n"), std::string::npos)
        << journal.out;
}

TEST_F(SmsToolTest, RejectsBadArguments) {
    const std::vector<std::vector<std::string>> cases = {
        {"sms"},
        {"sms", "receive", "--text", "no sender"},
        {"sms", "receive", "--from", "1"},
        {"sms", "receive", "--from", "1", "--text", "x", "--time", "2026-13-01T00:00"},
        {"sms", "receive", "--from", "1", "--text", "x", "--time", "yesterday"},
        {"sms", "receive", "--from", "1", "--text", "x", "--report", "maybe"},
        {"sms", "receive", "--from"},
        {"sms", "list", "--folder", "trash"},
        {"sms", "read", "x1"},
        {"sms", "delete"},
    };
    for (const auto& args : cases) {
        // Status 2 marks bad arguments, distinct from the status 1 of failures while running.
        EXPECT_EQ(run(args).status, 2) << args.back();
    }
    // No refused command stored anything: the inbox still holds only its two samples.
    EXPECT_EQ(listed("inbox").size(), 2u);
}

TEST_F(SmsToolTest, BackgroundRunSendsTheOutboxAndReportsDelivery) {
    MessageDatabase& db = *MessageDatabase::current();
    const auto add = [&](bool submitted, bool report, const char16_t* number) {
        platform::MessageRow row;
        row.folder = db.sms_folder(FolderKind::Outbox).value();
        row.flags = platform::kMessageFromMe | platform::kMessageUnsent;
        row.subject = u"out";
        row.submitted = submitted;
        row.report_requested = report;
        return db.add_message(row, {{1, u"SMS", u"Amy", number}}).value();
    };
    // Two submitted messages, one asking for a delivery report, and one draft that is not
    // submitted.
    const int64_t reported = add(true, true, u"+15550101");
    const int64_t plain = add(true, false, u"+15550102");
    const int64_t draft = add(false, true, u"+15550103");
    ASSERT_EQ(run({"system", "tmail.exe", "-RunInBKG"}).status, 0);

    const int64_t sent = db.sms_folder(FolderKind::SentItems).value();
    for (const int64_t id : {reported, plain}) {
        const auto row = db.message(id).value();
        EXPECT_EQ(row.folder, sent);
        // After sending, only the from-me flag remains; the unsent flag is cleared.
        EXPECT_EQ(row.flags, platform::kMessageFromMe);
        EXPECT_TRUE(row.delivery_time);
    }
    // A message never submitted stays in the outbox.
    EXPECT_EQ(db.message(draft)->folder, db.sms_folder(FolderKind::Outbox).value());
    const auto inbox = listed("inbox");
    ASSERT_EQ(inbox.size(), 3u);
    EXPECT_NE(inbox.back().find("+15550101 was delivered."), std::string::npos) << inbox.back();
    const std::string report_id = inbox.back().substr(0, inbox.back().find('\t'));
    EXPECT_NE(run({"sms", "read", report_id}).out.find("Class: REPORT.IPM.SMStext.DR"),
              std::string::npos);
    // The delivery report arrives in the inbox but leaves the unread count at 1.
    EXPECT_EQ(count(), "dword:1\n");
    EXPECT_NE(journal().find("sent +15550101\n"), std::string::npos);
}

TEST_F(SmsToolTest, ComposeRecordsItsArguments) {
    ASSERT_EQ(run({"system", "tmail.exe", "-service", "SMS", "-to", "+1 555", "-body", ""}).status,
              0);
    // Arguments with a space or empty ones are quoted in the journal line.
    EXPECT_NE(journal().find("composed -service SMS -to \"+1 555\" -body \"\"\n"),
              std::string::npos)
        << journal();
}
