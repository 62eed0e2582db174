/*
 * Tests the record encoding. Integers are 0 to 4 bytes written low byte first and sign-extended
 * from the last byte read. Strings are a length field followed by UTF-16 units, low byte first. A
 * first byte of 0 to 127 is the length itself, while FF, FE, FD or FC (-1 to -4 as a signed byte)
 * announce that many bytes of signed length. The tests check the byte layout, round trips, which
 * length fields are accepted, partial reads, and that short writes report failure. BudgetWriter
 * stands in for a target that fills up.
 */
#include "framework/foundation/io/RecordEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/foundation/io/BufferedWriter.h"
#include "framework/foundation/io/MemoryReader.h"
#include "tests/support/UnevenReader.h"

namespace foundation {

namespace {

using Bytes = std::vector<uint8_t>;

MemoryReader reader_of(const Bytes& bytes) {
    return MemoryReader(ByteBuffer(static_cast<int>(bytes.size()), bytes.data()));
}

// The view shares the vector's bytes, so the vector must outlive the reader built on it.
std::string_view as_text(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Collects what it is given; takes at most `budget` bytes in all.
class BudgetWriter : public ByteWriter {
public:
    int write(const void* source, int n) override {
        const auto* from = static_cast<const uint8_t*>(source);
        // accepted is n capped by the room left and never below 0. With budget 5 and 4 bytes
        // stored, write(..., 3) keeps 1 byte and returns 1.
        const int accepted = std::clamp(budget - static_cast<int>(bytes.size()), 0, n);
        bytes.insert(bytes.end(), from, from + accepted);
        return accepted;
    }
    bool is_open() const override { return true; }

    Bytes bytes;
    int budget{1 << 30};
};

// Units that differ in both bytes, so a swapped byte order shows.
WString sample_text(size_t length) {
    WString text(length, u'\0');
    for (size_t i = 0; i < length; ++i) {
        // Unit i is 0x3000 + 0x0101 × (i mod 251), so unit 1 is 0x3101, and the pattern repeats
        // every 251 units.
        text[i] = static_cast<WChar>(0x0101 * (i % 251) + 0x3000);
    }
    return text;
}

// Fails the running test if write_string reports failure, then returns every byte that was
// accepted.
Bytes encoded(WStringView text) {
    BudgetWriter writer;
    EXPECT_TRUE(write_string(writer, text));
    return writer.bytes;
}

// Builds the expected unit bytes, low byte then high byte, so 0x20AC gives AC 20.
Bytes units_of(const WString& text) {
    Bytes bytes;
    for (WChar unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

}  // namespace

// The last byte's top bit is the sign, so C8 alone gives -56 and 00 00 80 gives -8388608. On
// failure value keeps 99. n outside 0..4 fails, and n = 0 succeeds with 0 even though a byte is
// available.
TEST(RecordEncoding, ReadIntSignExtendsFromTheLastByte) {
    struct Case {
        const char* name;
        Bytes bytes;
        int n;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"FF FF as 2 bytes", {0xFF, 0xFF}, 2, true, -1},
        {"80 as 1 byte", {0x80}, 1, true, -128},
        {"7F as 1 byte", {0x7F}, 1, true, 127},
        {"200 as 1 byte", {0xC8}, 1, true, -56},
        {"3 bytes positive", {0x01, 0x02, 0x03}, 3, true, 0x030201},
        {"3 bytes negative", {0x00, 0x00, 0x80}, 3, true, -8388608},
        {"4 bytes", {0x78, 0x56, 0x34, 0x12}, 4, true, 0x12345678},
        {"4 bytes all set", {0xFF, 0xFF, 0xFF, 0xFF}, 4, true, -1},
        {"4 bytes lowest", {0x00, 0x00, 0x00, 0x80}, 4, true, INT32_MIN},
        {"n = 0 stores 0", {0x12}, 0, true, 0},
        {"n = 5 fails", {1, 2, 3, 4, 5}, 5, false, 99},
        {"negative n fails", {1, 2, 3, 4, 5}, -1, false, 99},
        {"too few bytes", {0x01}, 2, false, 99},
        {"no bytes", {}, 1, false, 99},
    };
    for (const auto& c : cases) {
        MemoryReader reader = reader_of(c.bytes);
        int value = 99;
        EXPECT_EQ(read_int(reader, value, c.n), c.ok) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

// The reader delivers the bytes in small pieces, so read_int must keep reading until all four have
// arrived.
TEST(RecordEncoding, ReadIntCollectsBytesFromASlowStream) {
    UnevenReader reader("\x78\x56\x34\x12", 1, 4);
    int value = 0;
    EXPECT_TRUE(read_int(reader, value, 4));
    EXPECT_EQ(value, 0x12345678);
}

// Only the low n bytes are written, so high bytes that do not fit are cut off without an error. An
// n outside 0..4 writes nothing and fails.
TEST(RecordEncoding, WriteIntWritesTheLowBytesFirst) {
    struct Case {
        const char* name;
        int value;
        int n;
        bool ok;
        Bytes bytes;
    };
    const Case cases[] = {
        {"1 byte", 200, 1, true, {0xC8}},
        {"2 bytes of -1", -1, 2, true, {0xFF, 0xFF}},
        {"4 bytes", 0x12345678, 4, true, {0x78, 0x56, 0x34, 0x12}},
        {"low 2 of 4", 0x12345678, 2, true, {0x78, 0x56}},
        {"n = 0 writes nothing", 7, 0, true, {}},
        {"n = 5 fails", 7, 5, false, {}},
        {"negative n fails", 7, -1, false, {}},
    };
    for (const auto& c : cases) {
        BudgetWriter writer;
        EXPECT_EQ(write_int(writer, c.value, c.n), c.ok) << c.name;
        EXPECT_EQ(writer.bytes, c.bytes) << c.name;
    }
}

// Reading sign-extends, so 0xFFFF in 2 bytes returns as -1 and 200 in 1 byte as -56, while -300
// fits 2 bytes and survives.
TEST(RecordEncoding, ValuesOutsideTheSignedRangeComeBackChanged) {
    BudgetWriter writer;
    ASSERT_TRUE(write_int(writer, 0xFFFF, 2));
    ASSERT_TRUE(write_int(writer, 200, 1));
    ASSERT_TRUE(write_int(writer, -300, 2));
    MemoryReader reader = reader_of(writer.bytes);
    int a = 0, b = 0, c = 0;
    ASSERT_TRUE(read_int(reader, a, 2) && read_int(reader, b, 1) && read_int(reader, c, 2));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -56);
    EXPECT_EQ(c, -300);
}

// The shortest long form whose signed length stays positive is chosen. 128 fits two bytes as 80
// 00, but 32768 needs three because two bytes stop at 32767. The reader must also end exactly
// after the last unit.
TEST(RecordEncoding, StringLengthTakesTheShortestForm) {
    struct Case {
        const char* name;
        size_t length;
        Bytes head;
    };
    const Case cases[] = {
        {"empty", 0, {0x00}},
        {"one unit", 1, {0x01}},
        {"127 units", 127, {0x7F}},
        {"128 units", 128, {0xFE, 0x80, 0x00}},
        {"255 units", 255, {0xFE, 0xFF, 0x00}},
        {"32767 units", 32767, {0xFE, 0xFF, 0x7F}},
        {"32768 units", 32768, {0xFD, 0x00, 0x80, 0x00}},
        {"8388607 units", 8388607, {0xFD, 0xFF, 0xFF, 0x7F}},
        {"8388608 units", 8388608, {0xFC, 0x00, 0x00, 0x80, 0x00}},
    };
    for (const auto& c : cases) {
        const WString text = sample_text(c.length);
        const Bytes bytes = encoded(text);
        ASSERT_EQ(bytes.size(), c.head.size() + 2 * c.length) << c.name;
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), bytes.begin())) << c.name;
        EXPECT_TRUE(std::equal(bytes.begin() + static_cast<long>(c.head.size()), bytes.end(),
                               units_of(text).begin()))
            << c.name;

        MemoryReader reader = reader_of(bytes);
        WString back;
        EXPECT_TRUE(read_string(reader, back)) << c.name;
        EXPECT_TRUE(back == text) << c.name;
        EXPECT_EQ(reader.tell(), bytes.size()) << c.name;
    }
}

TEST(RecordEncoding, StringUnitsAreLittleEndian) {
    // The length 2 fits one byte, then A (0x0041) and U+20AC each follow low byte first.
    EXPECT_EQ(encoded(u"A\u20AC"), (Bytes{0x02, 0x41, 0x00, 0xAC, 0x20}));
}

// FF 02 is a legal, if longer, form of length 2. A marker asking for more than four length bytes
// (FB), 0x80, or a coded length of zero or below fails and leaves text as it was.
TEST(RecordEncoding, ReadStringAcceptsOrRejectsLengthFields) {
    const WString untouched = u"untouched";
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        WString text;
    };
    const Case cases[] = {
        {"empty string", {0x00}, true, u""},
        {"over-long 1-byte length", {0xFF, 0x02, 0x41, 0x00, 0x42, 0x00}, true, u"AB"},
        {"over-long 4-byte length", {0xFC, 0x01, 0x00, 0x00, 0x00, 0x43, 0x00}, true, u"C"},
        {"k = 5", {0xFB, 0x01, 0x00, 0x00, 0x00, 0x00, 0x41, 0x00}, false, untouched},
        {"k = 128", {0x80, 0x01, 0x41, 0x00}, false, untouched},
        {"coded length 0", {0xFE, 0x00, 0x00}, false, untouched},
        {"coded length negative", {0xFF, 0xFF, 0x41, 0x00}, false, untouched},
        {"coded length most negative",
         {0xFC, 0x00, 0x00, 0x00, 0x80, 0x41, 0x00},
         false,
         untouched},
        {"no length byte", {}, false, untouched},
        {"length bytes cut short", {0xFE, 0x80}, false, untouched},
    };
    for (const auto& c : cases) {
        MemoryReader reader = reader_of(c.bytes);
        WString text = untouched;
        EXPECT_EQ(read_string(reader, text), c.ok) << c.name;
        EXPECT_TRUE(text == c.text) << c.name;
    }
}

// After a valid length, units are appended as they arrive. If input ends early the call fails, but
// text keeps every complete unit and drops a half unit.
TEST(RecordEncoding, TruncatedStringKeepsTheUnitsReadSoFar) {
    struct Case {
        const char* name;
        Bytes bytes;
        WString text;
    };
    const Case cases[] = {
        {"ends between units", {0x03, 0x41, 0x00, 0x42, 0x00}, u"AB"},
        {"ends inside a unit", {0x02, 0x41, 0x00, 0x42}, u"A"},
        {"no units at all", {0x05}, u""},
        {"long length, few units", {0xFD, 0x00, 0x80, 0x00, 0x41, 0x00}, u"A"},
    };
    for (const auto& c : cases) {
        MemoryReader reader = reader_of(c.bytes);
        WString text = u"untouched";
        EXPECT_FALSE(read_string(reader, text)) << c.name;
        EXPECT_TRUE(text == c.text) << c.name;
    }
}

TEST(RecordEncoding, HostileLengthCostsNoMoreThanTheInput) {
    // Claims 2^31 - 1 units but holds two: reserving the claimed length would
    // take 4 GiB before the first unit is read.
    MemoryReader reader = reader_of({0xFC, 0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0x00, 0x42, 0x00});
    WString text;
    EXPECT_FALSE(read_string(reader, text));
    EXPECT_TRUE(text == u"AB");
    // The small capacity shows the string grew with the data actually read, not from the claimed
    // length.
    EXPECT_LT(text.capacity(), 1024u);
}

// The reader gives out the bytes in steps and claims a size. The string must come back whole even
// when steps are tiny or the claimed size is smaller than what remains, so read_string must not
// stop on size().
TEST(RecordEncoding, ReadStringTakesWhatAStreamDeliversBeyondItsSize) {
    struct Case {
        const char* name;
        int step;
        uint32_t claimed;
    };
    const Case cases[] = {
        {"slow stream", 3, 1u << 20},
        {"size says nothing is left", 1 << 20, 0},
        {"size says less is left", 1 << 20, 100},
    };
    const WString text = sample_text(5000);
    for (const auto& c : cases) {
        const Bytes bytes = encoded(text);
        UnevenReader reader(as_text(bytes), c.step, c.claimed);
        WString back;
        EXPECT_TRUE(read_string(reader, back)) << c.name;
        EXPECT_TRUE(back == text) << c.name;
    }
}

TEST(RecordEncoding, ShortWritesReportFailure) {
    struct Case {
        const char* name;
        int budget;
        size_t length;
    };
    // Each budget runs out at a different stage: the one-byte length, the three-byte long length
    // needed for 200 units, and the units after a one-byte length (7 bytes needed, 5 allowed).
    const Case cases[] = {
        {"no room for the length", 0, 3},
        {"no room for the long length", 2, 200},
        {"no room for every unit", 5, 3},
    };
    for (const auto& c : cases) {
        BudgetWriter writer;
        writer.budget = c.budget;
        EXPECT_FALSE(write_string(writer, sample_text(c.length))) << c.name;
    }
    BudgetWriter writer;
    writer.budget = 3;
    // Four bytes with room for three must fail rather than pass a partial write off as success.
    EXPECT_FALSE(write_int(writer, 1, 4));
}

TEST(RecordEncoding, RecordsRoundTripThroughTheBufferedWriter) {
    struct Record {
        int id;
        int flags;
        WString name;
    };
    std::vector<Record> records;
    for (int i = 0; i < 500; ++i) {
        // Ids start at -100000 and step by 7919, flags stay in one byte, and names run from 0 to
        // 149 units, so both length forms appear and records straddle 4096-byte blocks.
        records.push_back({i * 7919 - 100000, i % 100, sample_text(static_cast<size_t>(i % 150))});
    }
    BudgetWriter file;
    {
        BufferedWriter writer(file, 4096);
        for (const auto& r : records) {
            ASSERT_TRUE(write_int(writer, r.id, 4));
            ASSERT_TRUE(write_int(writer, r.flags, 1));
            ASSERT_TRUE(write_string(writer, r.name));
        }
        // An explicit flush lets the test check that the buffered tail reached file.
        ASSERT_TRUE(writer.flush());
    }
    MemoryReader reader = reader_of(file.bytes);
    for (const auto& r : records) {
        int id = 0, flags = 0;
        WString name;
        ASSERT_TRUE(read_int(reader, id, 4));
        ASSERT_TRUE(read_int(reader, flags, 1));
        ASSERT_TRUE(read_string(reader, name));
        EXPECT_EQ(id, r.id);
        EXPECT_EQ(flags, r.flags);
        EXPECT_TRUE(name == r.name);
    }
    EXPECT_EQ(reader.tell(), reader.size());
}

}  // namespace foundation
