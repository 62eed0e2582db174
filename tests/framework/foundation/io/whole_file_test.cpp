/*
 * Drives read_whole_file through a table of things placed at one device path, with a 5-byte limit:
 * a missing file, files at and over the limit, a sparse gigabyte, a FIFO, a folder, and links that
 * leave the device or loop. Each case is read twice, once into a WholeFile and once into a
 * ByteBuffer, and both reads must agree on the status. Every refusal adds one log line per read,
 * so a refused case leaves exactly two identical lines.
 */
#include "framework/foundation/io/WholeFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/Fifo.h"
#include "tests/support/ProgramLog.h"

namespace foundation {

namespace fs = std::filesystem;

namespace {

// Writes one byte and then extends the file with resize_file, so its size is large while nothing
// was written past the first byte.
void make_sparse(const fs::path& path, uintmax_t size) {
    std::ofstream(path).put('x');
    fs::resize_file(path, size);
}

class WholeFileTest : public ProgramLogTest {
protected:
    void SetUp() override {
        ProgramLogTest::SetUp();
        // Calls set_log(1) before every test, so each case can check the lines its refusals add to
        // the log.
        set_log(1);
    }
};

}  // namespace

TEST_F(WholeFileTest, ReadsAFileUpToItsLimitAndRefusesAnythingElseWithALogLine) {
    struct Case {
        const char* name;
        // Puts something at fs/Data/file.bin.
        std::function<void(const TempDevice&)> make;
        WholeFile::Status want;
        std::string bytes;
        // The reason the log line gives; none for a file read or missing.
        const char* logged;
    };
    const fs::path file = device.host("Data/file.bin");
    const Case cases[] = {
        {"missing", [](const TempDevice&) {}, WholeFile::Status::missing, "", nullptr},
        {"empty", [](const TempDevice& d) { d.write_file("Data/file.bin", ""); },
         WholeFile::Status::read, "", nullptr},
        {"exactly the limit", [](const TempDevice& d) { d.write_file("Data/file.bin", "12345"); },
         WholeFile::Status::read, "12345", nullptr},
        {"one byte over the limit",
         [](const TempDevice& d) { d.write_file("Data/file.bin", "123456"); },
         WholeFile::Status::refused, "", "larger than 5 bytes"},
        // Told by its size alone: the gigabyte costs no reading.
        {"a sparse gigabyte", [&](const TempDevice&) { make_sparse(file, 1ull << 30); },
         WholeFile::Status::refused, "", "larger than 5 bytes"},
        {"a FIFO", [&](const TempDevice&) { make_fifo(file); }, WholeFile::Status::refused, "",
         "not a regular file"},
        {"a folder", [&](const TempDevice&) { fs::create_directories(file); },
         WholeFile::Status::refused, "", "not a regular file"},
        {"a link out of the device",
         [&](const TempDevice& d) {
             // The path climbs out of the device's tree, so the link's target at
             // root()/outside.bin lies outside what the device path can reach.
             d.write_file("../outside.bin", "12");
             fs::create_symlink(d.root() / "outside.bin", file);
         },
         WholeFile::Status::refused, "", "no way to it inside the device"},
        {"a link to itself", [&](const TempDevice&) { fs::create_symlink(file, file); },
         WholeFile::Status::refused, "", "no way to it inside the device"},
    };
    fs::create_directories(device.host("Data"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left, whether a file, folder, FIFO or link; remove_all
        // removes a link itself, not its target.
        fs::remove_all(file);
        c.make(device);
        // Only the log text added by this case is compared.
        const size_t logged_before = log_as_utf8().size();
        WholeFile read;
        // Opening a FIFO for reading blocks until a writer appears, so the FIFO must be refused by
        // its type before any open for the read to return.
        ASSERT_TRUE(returns_without_peer(
            file, [&] { read = read_whole_file(u"%app_path%\\..\\..\\..\\Data\\file.bin", 5); }));
        EXPECT_EQ(read.status, c.want);
        EXPECT_EQ(read.bytes, c.bytes);
        // The read into a byte buffer tells the same, and sets the buffer
        // only when it read the file.
        const ByteBuffer untouched(3, "old");
        ByteBuffer bytes = untouched;
        WholeFile::Status status = WholeFile::Status::missing;
        ASSERT_TRUE(returns_without_peer(file, [&] {
            status = read_whole_file(u"%app_path%\\..\\..\\..\\Data\\file.bin", 5, bytes);
        }));
        EXPECT_EQ(status, c.want);
        const ByteBuffer want = status == WholeFile::Status::read
                                    ? ByteBuffer(static_cast<int>(c.bytes.size()), c.bytes.data())
                                    : untouched;
        EXPECT_EQ(ByteBuffer::compare(bytes, want), 0);
        const std::string line =
            c.logged ? std::string("file refused: %app_path%\\..\\..\\..\\Data\\file.bin: ") +
                           c.logged + "\n"
                     : std::string();
        // A refusal gives two identical lines, one per read; a read or a missing file gives
        // nothing.
        EXPECT_EQ(log_as_utf8().substr(logged_before), line + line);
    }
}

}  // namespace foundation
