/*
 * Checks NamedQueueReader and NamedQueueWriter, which pass whole messages through a name that maps
 * to one file in the device's run folder. A message longer than the size given to open is refused,
 * and only one reader per name may be open. Writes wait up to the given time: they fail at once
 * with no reader, fail after the full wait when the queue stays full, and succeed when a reader
 * makes room in time. The fixture's TempDevice supplies the run folder each test uses.
 */
#include "framework/platform/ipc/NamedQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/TempDevice.h"

using namespace std::chrono_literals;
using platform::NamedQueueReader;
using platform::NamedQueueWriter;

namespace {

// The slash in the name must not become a folder.
constexpr char16_t kName[] = u"Ostrel/Panemo";

class NamedQueueTest : public ::testing::Test {
protected:
    // Sends one byte as a message.
    static bool write(NamedQueueWriter& writer, uint8_t value, std::chrono::milliseconds wait) {
        return writer.write({&value, 1}, wait);
    }

    // Writes without waiting until the reader's queue is full.
    static int fill(NamedQueueWriter& writer) {
        int written = 0;
        // The 100000 cap stops the loop should the queue never report full.
        while (written < 100000 && write(writer, 1, 0ms)) {
            ++written;
        }
        return written;
    }

    // ok gets the result of a write that may wait up to 1000 ms; the elapsed time is returned.
    static std::chrono::milliseconds timed_write(NamedQueueWriter& writer, bool& ok) {
        const auto start = std::chrono::steady_clock::now();
        ok = write(writer, 16, 1000ms);
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
    }

    TempDevice device_;
};

}  // namespace

TEST_F(NamedQueueTest, TheNameIsOneFileInTheRunFolder) {
    const auto path = platform::message_queue_path(kName);
    ASSERT_TRUE(path);
    // The '/' is percent-encoded, so the queue stays a single file.
    EXPECT_EQ(path->filename(), "msgq-Ostrel%2FPanemo");
    EXPECT_EQ(path->parent_path(), device_.root() / "run");
}

TEST_F(NamedQueueTest, AReaderGetsEachMessageWhole) {
    const auto reader = NamedQueueReader::open(kName, 274);
    const auto writer = NamedQueueWriter::open(kName, 274);
    ASSERT_TRUE(reader && writer);
    EXPECT_TRUE(write(*writer, 16, 1000ms));
    EXPECT_TRUE(write(*writer, 17, 1000ms));
    const std::vector<uint8_t> long_message(275, 1);
    // A 275-byte message is refused by a queue opened for 274.
    EXPECT_FALSE(writer->write(long_message, 1000ms)) << "longer than the queue takes";
    EXPECT_EQ(reader->read(1000ms), std::vector<uint8_t>{16});
    EXPECT_EQ(reader->read(1000ms), std::vector<uint8_t>{17});
    // An empty queue with no wait gives nothing.
    EXPECT_FALSE(reader->read(0ms));
    // A second reader cannot open while the first is open.
    EXPECT_FALSE(NamedQueueReader::open(kName, 274)) << "one reader at a time";
}

// The queue's path is longer than a socket address holds: reader and writer
// reach it all the same.
TEST_F(NamedQueueTest, AQueueInADeviceDeeperThanASocketAddressHolds) {
    // The device is made deep, so the queue path exceeds the 108 bytes of a Linux socket address.
    device_.make_deep_device(200);
    const auto path = platform::message_queue_path(kName);
    ASSERT_TRUE(path);
    EXPECT_GT(path->native().size(), 108u);
    const auto reader = NamedQueueReader::open(kName, 274);
    const auto writer = NamedQueueWriter::open(kName, 274);
    ASSERT_TRUE(reader && writer);
    EXPECT_TRUE(write(*writer, 16, 1000ms));
    EXPECT_EQ(reader->read(1000ms), std::vector<uint8_t>{16});
    EXPECT_FALSE(NamedQueueReader::open(kName, 274)) << "one reader at a time";
}

TEST_F(NamedQueueTest, WithoutAReaderAWriteFailsAtOnce) {
    const auto writer = NamedQueueWriter::open(kName, 274);
    ASSERT_TRUE(writer) << "a queue opens for writing with nobody reading";
    bool ok = true;
    // With no reader, the write fails well under the 1000 ms it may wait.
    EXPECT_LT(timed_write(*writer, ok), 200ms);
    EXPECT_FALSE(ok);

    // A reader that has gone leaves its socket file behind it no longer.
    { const auto reader = NamedQueueReader::open(kName, 274); }
    EXPECT_LT(timed_write(*writer, ok), 200ms);
    EXPECT_FALSE(ok);
}

TEST_F(NamedQueueTest, AFullQueueFailsAfterTheWait) {
    const auto reader = NamedQueueReader::open(kName, 274);
    const auto writer = NamedQueueWriter::open(kName, 274);
    ASSERT_TRUE(reader && writer);
    // At least one message must fit before the queue is full.
    ASSERT_GT(fill(*writer), 0);
    bool ok = true;
    const auto waited = timed_write(*writer, ok);
    EXPECT_FALSE(ok);
    // The write waits roughly its full 1000 ms, at least 900 and under 3000.
    EXPECT_GE(waited, 900ms);
    EXPECT_LT(waited, 3000ms);
}

TEST_F(NamedQueueTest, ASlowReaderMakesRoomWithinTheWait) {
    const auto reader = NamedQueueReader::open(kName, 274);
    const auto writer = NamedQueueWriter::open(kName, 274);
    ASSERT_TRUE(reader && writer);
    const int written = fill(*writer);
    // After 200 ms this reads one message, making room while the writer still waits.
    std::thread slow([&] {
        std::this_thread::sleep_for(200ms);
        reader->read(1000ms);
    });
    bool ok = false;
    timed_write(*writer, ok);
    slow.join();
    EXPECT_TRUE(ok);
    int read = 0;
    while (reader->read(0ms)) {
        ++read;
    }
    // The slow reader took one message and the late write added one, so the count equals what fill
    // wrote.
    EXPECT_EQ(read, written) << "one was read by the slow reader, the late one came in";
}
