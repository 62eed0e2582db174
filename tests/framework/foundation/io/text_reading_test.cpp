/*
 * Checks how read_text_raw tells UTF-16, UTF-8 and eight-bit text apart from the bytes left in a
 * reader. It also checks how read_text, read_text_narrow, widen_string and narrow_string convert
 * through the code page. read_text_raw writes only one of its two outputs: the wide string for
 * UTF-16 or UTF-8, or the narrow one for eight-bit text. Each case therefore seeds both outputs
 * with a marker value and checks which one changed. MemoryReader cases hold exactly their bytes,
 * while UnevenReader cases can claim a larger size than they hold.
 */
#include "framework/foundation/io/TextReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/foundation/io/MemoryReader.h"
#include "tests/support/UnevenReader.h"

namespace foundation {

namespace {

// Wraps the string's bytes in a MemoryReader, sized by bytes.size() so embedded zero bytes count
// as content.
MemoryReader text_reader_of(const std::string& bytes) {
    return MemoryReader(ByteBuffer(static_cast<int>(bytes.size()), bytes.data()));
}

// The largest int, passed as max_bytes wherever a case should not be limited.
constexpr int kAll = 2147483647;
// Marker values: an output that still equals one of these after a call was not written.
const std::string kNarrowBefore = "narrow before";
const WString kWideBefore = u"wide before";

}  // namespace

TEST(TextReading, TellsUtf16FromEightBitText) {
    struct Case {
        const char* name;
        std::string bytes;
        int max_bytes;
        int result;
        std::string narrow_text;
        WString wide_text;
    };
    using namespace std::string_literals;
    // In the UTF-16 cases the first two bytes are the little-endian mark, which counts toward
    // max_bytes but not into the text. With max_bytes 4, six bytes give the mark plus one unit,
    // u"A". A mark followed by an odd byte count falls back to eight-bit text and keeps the mark
    // bytes. A negative max_bytes reads nothing.
    const Case cases[] = {
        {"mark and one unit", "\xFF\xFE\x41\x00"s, kAll, 1, kNarrowBefore, u"A"},
        {"mark only", "\xFF\xFE"s, kAll, 1, kNarrowBefore, u""},
        {"mark and two units", "\xFF\xFE\x41\x00\xAC\x20"s, kAll, 1, kNarrowBefore, u"A\u20AC"},
        {"three bytes", "abc", kAll, 0, "abc", kWideBefore},
        {"empty", "", kAll, 0, "", kWideBefore},
        {"one byte", "x", kAll, 0, "x", kWideBefore},
        {"odd length after a mark", "\xFF\xFE\x41"s, kAll, 0, "\xFF\xFE\x41"s, kWideBefore},
        {"even length, no mark", "abcd", kAll, 0, "abcd", kWideBefore},
        {"big-endian mark is 8-bit", "\xFE\xFF\x00\x41"s, kAll, 0, "\xFE\xFF\x00\x41"s,
         kWideBefore},
        {"limited by max_bytes", "abcdef", 4, 0, "abcd", kWideBefore},
        {"mark limited by max_bytes", "\xFF\xFE\x41\x00\x42\x00"s, 4, 1, kNarrowBefore, u"A"},
        {"negative max_bytes", "abcd", -5, 0, "", kWideBefore},
    };
    for (const auto& c : cases) {
        MemoryReader reader = text_reader_of(c.bytes);
        std::string narrow_text = kNarrowBefore;
        WString wide_text = kWideBefore;
        // A result of 1 means the wide output was set, and 0 means the narrow one was.
        EXPECT_EQ(read_text_raw(reader, narrow_text, wide_text, c.max_bytes), c.result) << c.name;
        EXPECT_EQ(narrow_text, c.narrow_text) << c.name;
        EXPECT_TRUE(wide_text == c.wide_text) << c.name;
    }
}

TEST(TextReading, TellsUtf8ByItsMark) {
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t claimed;
        int result;
        std::string narrow_text;
        WString wide_text;
    };
    using namespace std::string_literals;
    // The three-byte UTF-8 mark decides on its own, so mark plus "abc" is UTF-8 even though its
    // six bytes are an even length.
    const std::string mark = "\xEF\xBB\xBF";
    // Malformed bytes become U+FFFD, and a character beyond 16 bits becomes a surrogate pair. In
    // "cut short" the reader claims 12 bytes but holds 6; the mark was already seen, so the result
    // is kTextUtf8, yet no text is written.
    const Case cases[] = {
        {"a settings line", mark + "zoom_scale 3.5\n", 0, kTextUtf8, kNarrowBefore,
         u"zoom_scale 3.5\n"},
        {"mark only", mark, 0, kTextUtf8, kNarrowBefore, u""},
        {"even length", mark + "abc", 0, kTextUtf8, kNarrowBefore, u"abc"},
        {"non-ASCII", mark + "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", 0, kTextUtf8, kNarrowBefore,
         u"\u00E4\u20AC\U0001F600"},
        {"malformed bytes",
         mark + "a\xFF"
                "b",
         0, kTextUtf8, kNarrowBefore, u"a\uFFFDb"},
        {"cut short", mark + "abc", 12, kTextUtf8, kNarrowBefore, kWideBefore},
        {"part of a mark",
         "\xEF\xBB"
         "abc"s,
         0, kTextEightBit,
         "\xEF\xBB"
         "abc"s,
         kWideBefore},
        {"mark not at the start", "a" + mark, 0, kTextEightBit, "a" + mark, kWideBefore},
    };
    for (const auto& c : cases) {
        // A claimed size of 0 in a case means the true byte count.
        UnevenReader reader(c.bytes, UnevenReader::kAnyStep,
                            c.claimed ? c.claimed : static_cast<uint32_t>(c.bytes.size()));
        std::string narrow_text = kNarrowBefore;
        WString wide_text = kWideBefore;
        EXPECT_EQ(read_text_raw(reader, narrow_text, wide_text, kAll), c.result) << c.name;
        EXPECT_EQ(narrow_text, c.narrow_text) << c.name;
        EXPECT_TRUE(wide_text == c.wide_text) << c.name;
    }
}

TEST(TextReading, ReadsWhatIsLeftAfterThePosition) {
    using namespace std::string_literals;
    MemoryReader reader = text_reader_of("skip\xFF\xFE\x42\x00"s);
    // After seeking past "skip" the mark sits at the reading position and is looked for there, not
    // at offset 0; the read consumes the rest, so tell() ends at size().
    ASSERT_TRUE(reader.seek(4));
    std::string narrow_text;
    WString wide_text;
    EXPECT_EQ(read_text_raw(reader, narrow_text, wide_text, kAll), 1);
    EXPECT_TRUE(wide_text == u"B");
    EXPECT_EQ(reader.tell(), reader.size());
}

TEST(TextReading, TextThatDoesNotArriveLeavesTheOutputs) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t claimed;
        int result;
    };
    const Case cases[] = {
        {"wide text cut short", "\xFF\xFE\x41\x00"s, 8, 1},
        {"8-bit text cut short", "abcd", 8, 0},
        {"odd 8-bit text cut short", "abcd", 7, 0},
        {"first two bytes missing", "a", 8, 0},
    };
    for (const auto& c : cases) {
        // Claims a size larger than what it holds, like a file cut short.
        UnevenReader reader(c.bytes, UnevenReader::kAnyStep, c.claimed);
        std::string narrow_text = kNarrowBefore;
        WString wide_text = kWideBefore;
        // The result still names the kind told from the bytes that did arrive, 1 after a mark and
        // 0 otherwise, even with a single byte; only the outputs stay as they were.
        EXPECT_EQ(read_text_raw(reader, narrow_text, wide_text, kAll), c.result) << c.name;
        EXPECT_EQ(narrow_text, kNarrowBefore) << c.name;
        EXPECT_TRUE(wide_text == kWideBefore) << c.name;
    }
}

TEST(TextReading, ReadTextConvertsEightBitTextThroughTheCodePage) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        WString wide_text;
        std::string narrow_text;
    };
    // The expectations show eight-bit 0x80 widening to U+20AC and 0xE9 to U+00E9. U+0416, which
    // the code page cannot hold, narrows to '?', and UTF-16 and UTF-8 input reach read_text_narrow
    // through the same narrowing.
    const Case cases[] = {
        {"utf-16", "\xFF\xFE\x41\x00\xAC\x20\x16\x04"s, u"A\u20AC\u0416", "A\x80?"},
        {"8-bit", "A\x80\xE9", u"A\u20AC\u00E9", "A\x80\xE9"},
        {"utf-8 with its mark",
         "\xEF\xBB\xBF"
         "A\xE2\x82\xAC\xD0\x96"s,
         u"A\u20AC\u0416", "A\x80?"},
        {"empty", "", u"", ""},
    };
    for (const auto& c : cases) {
        // Each call gets its own reader, since a read leaves the position at the end.
        MemoryReader wide_reader = text_reader_of(c.bytes);
        EXPECT_TRUE(read_text(wide_reader, kAll) == c.wide_text) << c.name;
        MemoryReader narrow_reader = text_reader_of(c.bytes);
        EXPECT_EQ(read_text_narrow(narrow_reader, kAll), c.narrow_text) << c.name;
    }
}

TEST(TextReading, WholeStringConversions) {
    WString wide;
    EXPECT_TRUE(widen_string("A\x80\xE9", wide));
    EXPECT_TRUE(wide == u"A\u20AC\u00E9");
    std::string narrow_text;
    // Replacing a character with '?' does not make narrow_string fail; it still returns true.
    EXPECT_TRUE(narrow_string(u"A\u20AC\u0416", narrow_text));
    EXPECT_EQ(narrow_text, "A\x80?");
    // An empty input clears the output, replacing the text left by the previous call.
    EXPECT_TRUE(narrow_string(u"", narrow_text));
    EXPECT_EQ(narrow_text, "");
}

}  // namespace foundation
