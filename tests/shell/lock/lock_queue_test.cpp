/*
 * Checks LockQueue's one-byte messages: the static send reaches a reader opened on the named
 * queue. A queue instance opened by create fails its write at once when nobody reads, and it fails
 * any write made before create.
 */
#include "shell/lock/LockQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "framework/platform/ipc/NamedQueue.h"
#include "tests/support/TempDevice.h"

namespace panemo {

using namespace std::chrono_literals;

namespace {

class LockQueueTest : public testing::Test {
protected:
    TempDevice device_;
};

}  // namespace

TEST_F(LockQueueTest, AListenerGetsOneByteAMessage) {
    auto reader = platform::NamedQueueReader::open(u"Ostrel/Panemo", 274);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(LockQueue::send(LockQueue::kLockDone));
    EXPECT_TRUE(LockQueue::send(LockQueue::kUnlockDone));
    // Messages arrive one byte each, in sending order: kLockDone as 16, then kUnlockDone as 17.
    EXPECT_EQ(reader->read(1000ms), std::vector<uint8_t>{16});
    EXPECT_EQ(reader->read(1000ms), std::vector<uint8_t>{17});
}

TEST_F(LockQueueTest, WithoutAListenerTheMessageIsDroppedAtOnce) {
    LockQueue queue;
    ASSERT_TRUE(queue.create()) << "opening needs no reader";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue.write_message(LockQueue::kLockDone));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

TEST_F(LockQueueTest, AWriteBeforeCreateFails) {
    LockQueue queue;
    EXPECT_FALSE(queue.write_message(LockQueue::kUnlockDone));
}

}  // namespace panemo
