/*
 * Tests MemoryReader's bounded reads, skips and seeks over its own view of a byte buffer, and
 * BufferedWriter's grouping of writes into fixed-size blocks handed to a target ByteWriter.
 * RecordingWriter keeps each block as it was handed and accepts bytes only up to a budget. This
 * lets tests check block sizes and byte order, and shows how a short write leaves the writer
 * failed so that later writes and flushes hand nothing on.
 */
#include "framework/foundation/io/BufferedWriter.h"
#include "framework/foundation/io/MemoryReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace foundation {

namespace {

ByteBuffer stream_buffer_of(const std::string& text) {
    return ByteBuffer(static_cast<int>(text.size()), text.data());
}

std::string read_string_of(MemoryReader& reader, int n) {
    std::string out(static_cast<size_t>(n), '\0');
    // The string is cut to what read returned, so a read that hits the end yields a shorter
    // string.
    out.resize(static_cast<size_t>(reader.read(out.data(), n)));
    return out;
}

// Remembers every block handed to it. Once `budget` bytes have been accepted
// it takes no more (a full disk), so tests can watch short writes.
class RecordingWriter : public ByteWriter {
public:
    int write(const void* source, int n) override {
        const auto* bytes = static_cast<const char*>(source);
        const int accepted = std::clamp(budget - static_cast<int>(all.size()), 0, n);
        // blocks stores each call in full with the requested n, while all keeps only the accepted
        // bytes; comparing the two shows what was lost.
        blocks.emplace_back(bytes, bytes + n);
        all.append(bytes, bytes + accepted);
        return accepted;
    }
    bool is_open() const override { return open; }

    std::vector<std::string> blocks;
    std::string all;
    int budget{1 << 30};
    bool open{true};
};

std::vector<size_t> block_sizes(const RecordingWriter& writer) {
    std::vector<size_t> sizes;
    for (const auto& block : writer.blocks) {
        sizes.push_back(block.size());
    }
    return sizes;
}

std::string pattern(int n) {
    std::string text(static_cast<size_t>(n), '\0');
    for (int i = 0; i < n; ++i) {
        // Byte i is the low 8 bits of 31 × i + i / 256, so neighbouring bytes differ and a
        // misplaced block changes the comparison.
        text[static_cast<size_t>(i)] = static_cast<char>(i * 31 + i / 256);
    }
    return text;
}

}  // namespace

TEST(MemoryReader, ReadsAndSkipsUpToTheEnd) {
    MemoryReader reader(stream_buffer_of("abcdefgh"));
    EXPECT_TRUE(reader.is_open());
    EXPECT_EQ(reader.size(), 8u);
    EXPECT_EQ(read_string_of(reader, 3), "abc");
    EXPECT_EQ(reader.skip(2), 2);
    // Negative counts skip or read nothing. Past the end, read returns what is left and then 0.
    EXPECT_EQ(reader.skip(-4), 0);
    EXPECT_EQ(reader.tell(), 5u);
    EXPECT_EQ(read_string_of(reader, 10), "fgh");
    EXPECT_EQ(reader.tell(), 8u);
    EXPECT_EQ(read_string_of(reader, 1), "");
    EXPECT_EQ(reader.skip(1), 0);
    EXPECT_EQ(reader.read(nullptr, -1), 0);
}

TEST(MemoryReader, SkipStopsAtTheEnd) {
    MemoryReader reader(stream_buffer_of("abcdef"));
    EXPECT_EQ(reader.skip(4), 4);
    EXPECT_EQ(reader.skip(100), 2);
    EXPECT_EQ(reader.tell(), 6u);
}

TEST(MemoryReader, SeekAcceptsPositionsUpToTheLength) {
    struct Case {
        const char* name;
        uint32_t position;
        bool accepted;
        uint32_t tell_after;
    };
    const Case cases[] = {
        {"start", 0, true, 0},
        {"inside", 3, true, 3},
        {"exactly the length", 5, true, 5},
        {"one past the length", 6, false, 2},
        {"far past", 0xFFFFFFFFu, false, 2},
    };
    // A rejected seek leaves the position at 2, where skip put it. Seeking to the length itself is
    // allowed, after which read returns 0.
    for (const auto& c : cases) {
        MemoryReader reader(stream_buffer_of("abcde"));
        reader.skip(2);
        EXPECT_EQ(reader.seek(c.position), c.accepted) << c.name;
        EXPECT_EQ(reader.tell(), c.tell_after) << c.name;
    }

    MemoryReader reader(stream_buffer_of("abcde"));
    ASSERT_TRUE(reader.seek(5));
    char byte = 0;
    EXPECT_EQ(reader.read(&byte, 1), 0);
    ASSERT_TRUE(reader.seek(1));
    EXPECT_EQ(read_string_of(reader, 2), "bc");
}

TEST(MemoryReader, KeepsItsOwnViewOfTheBuffer) {
    ByteBuffer source = stream_buffer_of("0123456789");
    MemoryReader whole(source);
    MemoryReader part(ByteBuffer::slice(source, 2, 3));
    // Filling the source afterwards reaches neither reader, and the slice at offset 2 of length 3
    // reads 234.
    source.fill('x');
    EXPECT_EQ(read_string_of(whole, 10), "0123456789");
    EXPECT_EQ(part.size(), 3u);
    EXPECT_EQ(read_string_of(part, 10), "234");
}

TEST(BufferedWriter, HandsWholeBlocksThenTheRestOnFlush) {
    RecordingWriter target;
    BufferedWriter writer(target, 4096);
    const std::string bytes = pattern(5000);
    // With a 4096-byte buffer, 5000 bytes hand one full block at once and keep 904 for flush. A
    // second flush with nothing waiting hands nothing.
    EXPECT_EQ(writer.write(bytes.data(), 5000), 5000);
    EXPECT_EQ(block_sizes(target), (std::vector<size_t>{4096}));
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(block_sizes(target), (std::vector<size_t>{4096, 904}));
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(block_sizes(target), (std::vector<size_t>{4096, 904}));
    EXPECT_EQ(target.all, bytes);
}

TEST(BufferedWriter, SmallWritesAreGatheredInOrder) {
    RecordingWriter target;
    const std::string bytes = pattern(10000);
    {
        BufferedWriter writer(target, 4096);
        // Writes of 1 to 37 bytes are gathered rather than handed one by one, so 10000 bytes give
        // two 4096-byte blocks and leave 1808 buffered.
        for (size_t done = 0; done < bytes.size();) {
            const int n = std::min<int>(static_cast<int>(bytes.size() - done), 1 + done % 37);
            ASSERT_EQ(writer.write(bytes.data() + done, n), n);
            done += static_cast<size_t>(n);
        }
        EXPECT_EQ(block_sizes(target), (std::vector<size_t>{4096, 4096}));
        EXPECT_EQ(writer.buffered(), 10000 - 8192);
    }
    // The destructor flushed the rest.
    EXPECT_EQ(block_sizes(target), (std::vector<size_t>{4096, 4096, 1808}));
    EXPECT_EQ(target.all, bytes);
}

TEST(BufferedWriter, LargeWriteAfterBufferedBytesKeepsBlockSizes) {
    RecordingWriter target;
    BufferedWriter writer(target, 16);
    const std::string bytes = pattern(60);
    EXPECT_EQ(writer.write(bytes.data(), 5), 5);
    // With 5 bytes waiting, this write brings 55 bytes, which leave as three 16-byte blocks with 7
    // kept. The final 5 make 12 at flush, so only the last block is short.
    EXPECT_EQ(writer.write(bytes.data() + 5, 50), 50);
    EXPECT_EQ(writer.write(bytes.data() + 55, 5), 5);
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(block_sizes(target), (std::vector<size_t>{16, 16, 16, 12}));
    EXPECT_EQ(target.all, bytes);
}

TEST(BufferedWriter, NothingToWriteReturnsZero) {
    RecordingWriter target;
    BufferedWriter writer(target, 8);
    // Zero or negative counts return 0 without failing the writer, and flushing an empty buffer
    // hands no block.
    EXPECT_EQ(writer.write("x", 0), 0);
    EXPECT_EQ(writer.write("x", -1), 0);
    EXPECT_FALSE(writer.failed());
    EXPECT_TRUE(writer.flush());
    EXPECT_TRUE(target.blocks.empty());
}

TEST(BufferedWriter, IsOpenFollowsTheTarget) {
    RecordingWriter target;
    BufferedWriter writer(target, 8);
    EXPECT_TRUE(writer.is_open());
    target.open = false;
    EXPECT_FALSE(writer.is_open());
}

TEST(BufferedWriter, ShortBlockFailsTheWriteAndEveryLaterOne) {
    struct Case {
        const char* name;
        int budget;
        int lead;
        int write_size;
    };
    // A block goes through the buffer when bytes are already waiting and
    // straight from the caller's bytes otherwise; both must report the loss.
    const Case cases[] = {
        {"buffered block", 10, 4, 12},
        {"nothing taken", 0, 4, 20},
        {"direct block", 10, 0, 40},
        {"second direct block", 20, 0, 40},
    };
    for (const auto& c : cases) {
        RecordingWriter target;
        target.budget = c.budget;
        BufferedWriter writer(target, 16);
        const std::string bytes = pattern(c.write_size);
        if (c.lead > 0) {
            EXPECT_EQ(writer.write(bytes.data(), c.lead), c.lead) << c.name;
        }
        // A failed write returns 0 even when earlier blocks of the same call were taken, as in the
        // budget-20 case where the first 16 bytes got through.
        EXPECT_EQ(writer.write(bytes.data(), c.write_size), 0) << c.name;
        EXPECT_TRUE(writer.failed()) << c.name;
        // handed counts the blocks up to the failure; the later writes and the flush must add
        // none.
        const size_t handed = target.blocks.size();

        EXPECT_EQ(writer.write(bytes.data(), 1), 0) << c.name;
        EXPECT_EQ(writer.write(bytes.data(), 40), 0) << c.name;
        EXPECT_FALSE(writer.flush()) << c.name;
        EXPECT_EQ(target.blocks.size(), handed) << c.name;
    }
}

TEST(BufferedWriter, ShortFlushFailsTheWriter) {
    RecordingWriter target;
    target.budget = 3;
    {
        BufferedWriter writer(target, 16);
        EXPECT_EQ(writer.write("abcde", 5), 5);
        // The flush hands one 5-byte block and 3 bytes are accepted, so a short flush fails the
        // writer just as a short write does.
        EXPECT_FALSE(writer.flush());
        EXPECT_TRUE(writer.failed());
        EXPECT_EQ(writer.write("f", 1), 0);
        EXPECT_FALSE(writer.flush());
    }
    // Neither the later write nor the destructor handed anything more.
    EXPECT_EQ(block_sizes(target), (std::vector<size_t>{5}));
    EXPECT_EQ(target.all, "abc");
}

}  // namespace foundation
