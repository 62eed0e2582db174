/*
 * Checks that ByteBuffer is a copy-on-write byte view: copies and slices share one block until
 * written, and a sole owner writes in place. The helpers buffer_of and text_of convert between
 * std::string and a buffer, so each case can compare text. Ownership is checked through pointer
 * identity. An unchanged bytes() address after a write through data() shows that no private copy
 * was made, so the owner's count was exactly one. Compare ordering, copy_from clipping,
 * self-assignment and release of copies on other threads are covered too.
 */
#include "framework/foundation/io/ByteBuffer.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <thread>
#include <vector>

namespace foundation {

namespace {

// Copies the string's bytes through the size-and-pointer constructor; the size is cast to int to
// match length().
ByteBuffer buffer_of(const std::string& text) {
    return ByteBuffer(static_cast<int>(text.size()), text.data());
}

// Reads exactly length() bytes from bytes(), not up to a terminator, so a slice yields only its
// own view.
std::string text_of(const ByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.bytes()),
                       static_cast<size_t>(buffer.length()));
}

}  // namespace

TEST(ByteBuffer, ConstructorsSizeTheView) {
    EXPECT_EQ(ByteBuffer().length(), 0);
    EXPECT_EQ(ByteBuffer(17).length(), 17);
    // A negative size is expected to give an empty buffer rather than fail.
    EXPECT_EQ(ByteBuffer(-3).length(), 0);
    EXPECT_EQ(text_of(buffer_of("abc")), "abc");
    // An adopted array is the block itself: its bytes, no copy.
    std::unique_ptr<uint8_t[]> array(new uint8_t[3]{'x', 'y', 'z'});
    const uint8_t* at = array.get();
    const ByteBuffer adopted = ByteBuffer::adopt(std::move(array), 3);
    // The same address shows that adopt took the array itself instead of copying its three bytes.
    EXPECT_EQ(adopted.bytes(), at);
    EXPECT_EQ(text_of(adopted), "xyz");
    EXPECT_EQ(ByteBuffer::adopt(nullptr, 0).length(), 0);
}

TEST(ByteBuffer, CopiesShareBytesUntilOneIsWritten) {
    ByteBuffer original = buffer_of("hello");
    ByteBuffer copy(original);
    // Before any write, the copy points at the very same bytes as the original.
    EXPECT_EQ(copy.bytes(), original.bytes());

    // Writing through data() on a shared buffer is expected to detach this buffer onto its own
    // bytes first, so the original keeps "hello".
    copy.data()[0] = 'j';
    EXPECT_EQ(text_of(copy), "jello");
    EXPECT_EQ(text_of(original), "hello");
    EXPECT_NE(copy.bytes(), original.bytes());

    // The original is now the sole owner again and writes in place.
    const uint8_t* before = original.bytes();
    // The copy has left the block, so the original's count is back to one and it writes in place.
    original.data()[4] = '!';
    EXPECT_EQ(original.bytes(), before);
    EXPECT_EQ(text_of(original), "hell!");
    EXPECT_EQ(text_of(copy), "jello");
}

TEST(ByteBuffer, WritingASliceLeavesTheSourceUnchanged) {
    ByteBuffer source = buffer_of("0123456789");
    ByteBuffer middle = ByteBuffer::slice(source, 3, 4);
    EXPECT_EQ(text_of(middle), "3456");

    middle.fill('x');
    EXPECT_EQ(text_of(middle), "xxxx");
    EXPECT_EQ(text_of(source), "0123456789");

    // Slice offsets count from the view, not the block: slice(source, 2, 6) is "234567", and
    // offset 1, length 2 of that is "34".
    ByteBuffer nested = ByteBuffer::slice(ByteBuffer::slice(source, 2, 6), 1, 2);
    EXPECT_EQ(text_of(nested), "34");
}

TEST(ByteBuffer, SliceOutlivesItsSource) {
    ByteBuffer tail;
    {
        ByteBuffer source = buffer_of("abcdef");
        // The slice holds its own reference, which keeps the block alive after source is destroyed
        // at the end of the scope.
        tail = ByteBuffer::slice(source, 4, 2);
    }
    EXPECT_EQ(text_of(tail), "ef");
}

TEST(ByteBuffer, SelfAssignmentKeepsTheBytes) {
    ByteBuffer buffer = buffer_of("keep");
    ByteBuffer& alias = buffer;
    // Assigning through a reference makes this a self-assignment.
    buffer = alias;
    EXPECT_EQ(text_of(buffer), "keep");
    // Still the sole owner: the count did not drift.
    const uint8_t* before = buffer.bytes();
    // If self-assignment had raised or dropped the count, this write would move to new bytes.
    buffer.data()[0] = 'K';
    EXPECT_EQ(buffer.bytes(), before);
}

TEST(ByteBuffer, CompareOrdersByLengthThenBytes) {
    struct Case {
        const char* name;
        std::string a, b;
        int sign;
    };
    // "\x80" against "\x7f" expects bytes compared as unsigned, so 0x80 ranks higher.
    const Case cases[] = {
        {"equal", "abc", "abc", 0},
        {"both empty", "", "", 0},
        {"shorter first", "zz", "aaa", -1},
        {"longer last", "aaaa", "zzz", 1},
        {"byte smaller", "abc", "abd", -1},
        {"byte larger", "abd", "abc", 1},
        {"high byte is larger", "\x80", "\x7f", 1},
    };
    for (const auto& c : cases) {
        const int result = ByteBuffer::compare(buffer_of(c.a), buffer_of(c.b));
        // Only the sign is checked; (r > 0) - (r < 0) maps any result to -1, 0 or 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.name;
    }
    // Length decides before bytes: 2 - 5 gives the exact -3 expected here.
    EXPECT_EQ(ByteBuffer::compare(buffer_of("ab"), buffer_of("abcde")), -3);
}

TEST(ByteBuffer, CopyFromClipsToTheView) {
    struct Case {
        const char* name;
        int offset;
        std::string source;
        int copied;
        std::string result;
    };
    const Case cases[] = {
        {"inside", 1, "xy", 2, "axyde"},
        {"clipped at the end", 3, "xyz", 2, "abcxy"},
        {"at the end", 5, "xyz", 0, "abcde"},
        {"past the end", 9, "xyz", 0, "abcde"},
        {"negative offset", -1, "xyz", 0, "abcde"},
        {"empty source", 0, "", 0, "abcde"},
    };
    for (const auto& c : cases) {
        ByteBuffer target = buffer_of("abcde");
        // other shares target's block, so each case also checks that copy_from detaches before
        // writing.
        ByteBuffer other(target);
        // copy_from returns the count written. At offset 3 a five-byte target has room for 2 of
        // "xyz", giving "abcxy". Offsets below 0 or at or past the end write nothing.
        EXPECT_EQ(target.copy_from(c.offset, buffer_of(c.source)), c.copied) << c.name;
        EXPECT_EQ(text_of(target), c.result) << c.name;
        EXPECT_EQ(text_of(other), "abcde") << c.name;
    }
}

TEST(ByteBuffer, CopyFromOverlappingSliceOfItself) {
    ByteBuffer buffer = buffer_of("abcdef");
    // The source overlaps the target. "abcd" must be read as it was before the write, giving
    // "ababcd", not a smeared "ababab".
    EXPECT_EQ(buffer.copy_from(2, ByteBuffer::slice(buffer, 0, 4)), 4);
    EXPECT_EQ(text_of(buffer), "ababcd");
    // Copying the whole buffer onto itself at 0 reports 6 bytes and leaves the text as it was.
    EXPECT_EQ(buffer.copy_from(0, buffer), 6);
    EXPECT_EQ(text_of(buffer), "ababcd");
}

TEST(ByteBuffer, CopiesReleasedOnOtherThreads) {
    ByteBuffer shared = buffer_of("threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each of four threads owns a copy and makes and drops 1000 more, so the shared count is
        // raised and lowered concurrently.
        threads.emplace_back([copy = shared] {
            for (int i = 0; i < 1000; ++i) {
                ByteBuffer local(copy);
                ByteBuffer other;
                other = local;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Every thread's references are gone: the buffer is its sole owner again.
    const uint8_t* before = shared.bytes();
    // A lost decrement would leave the count above one and move this write to new bytes; the
    // unchanged address shows every reference was released.
    shared.data()[0] = 'T';
    EXPECT_EQ(shared.bytes(), before);
    EXPECT_EQ(text_of(shared), "Threads");
}

}  // namespace foundation
