/*
 * Checks TextMeasure against tokenize over the same SmileyTable. For each text, the plain and link
 * counts TextMeasure reports must be at least the tokenizer's, and its smiley counts must equal
 * the tokenizer's entry by entry. Texts come from a hand-made list of edge cases, a repeatable
 * pseudo-random mix of pieces, and ordinary messages where the bounds must be exact. One
 * TextMeasure is reused across texts, so each measure call must not carry over results from the
 * previous text.
 */
#include "sms/conversations/TextMeasure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/platform/text/Unicode.h"
#include "sms/text/SmileyTable.h"
#include "sms/text/Tokenizer.h"

namespace pellow {

namespace {

// Aliases that start with letters, digits, brackets and the tokenizer's
// punctuation, and one of three characters.
SmileyTable measure_table() {
    return SmileyTable(SmileyNames{{u"angel", u"O:) O:-)"},
                                   {u"cool", u"B-) 8-)"},
                                   {u"heart", u"<3"},
                                   {u"smile", u":) :-) :D"},
                                   {u"thumbsup", u"(y) (Y)"},
                                   {u"wink", u";) ;-)"}});
}

// The tokenizer's own counts of a text.
struct Counts {
    // plain and links count spans of each kind; smileys holds one count per table entry, indexed
    // like the table.
    size_t plain{0};
    size_t links{0};
    std::vector<uint32_t> smileys;
};

// Every span is a smiley counted at its entry index, a link, or plain text.
Counts tokenized(WStringView text, const SmileyTable& table) {
    Counts counts;
    counts.smileys.assign(table.entries().size(), 0);
    for (const TextSpan& span : tokenize(text, table)) {
        if (span.kind == TextSpan::smiley) {
            ++counts.smileys[static_cast<size_t>(span.smiley_index)];
        } else {
            ++(span.kind == TextSpan::link ? counts.links : counts.plain);
        }
    }
    return counts;
}

// The bounds hold the tokenizer's counts, and the smileys are its own.
void expect_bounds_hold(TextMeasure& measure, WStringView text, const SmileyTable& table) {
    // A UTF-8 copy of the text, to label failures.
    const std::string name = platform::utf16_to_utf8(text);
    measure.measure(text);
    const Counts counts = tokenized(text, table);
    EXPECT_GE(measure.plain_bound(), counts.plain) << name;
    EXPECT_GE(measure.link_bound(), counts.links) << name;
    // Entries that measure does not list stay 0, so a smiley it missed or invented shows up as a
    // difference.
    std::vector<uint32_t> smileys(table.entries().size(), 0);
    for (const uint32_t entry : measure.smileys()) {
        smileys[entry] = measure.smiley_count(entry);
    }
    EXPECT_EQ(smileys, counts.smileys) << name;
}

// The cases probe link starts, numbers with separators, smileys inside links and numbers, Cyrillic
// letters, a character beyond U+FFFF, tabs and newlines, and the empty text.
TEST(TextMeasure, BoundsHoldTheTokenizersCountsAndSmileysAreItsOwn) {
    const char16_t* texts[] = {
        u"see www.example",
        u"at http://x/y today",
        u"http:x",
        u"go to a.ru",
        u"mail me@host.com, ok",
        u"Visit www.site.com. Bye",
        u"Call +7 (912) 345-67-89 now",
        u"8 912 345 67 89",
        u"(495) 123-45-67",
        u"dial 911.",
        u"code abc12345 or 12345xyz",
        u"in 2009, then",
        u"www.a:)b.com",
        u"+7912:)3456789",
        u"8-)912 345 (y)555",
        u"B-)B-)8-)8-)",
        u"O:)O:-)<3<3<3",
        u"(y)(Y) 123 (y)",
        u"ссылкаwww.site.ru",
        u"www.сайт.com",
        u"x.1234567.com",
        u"1234567.com",
        u"a.b c.d e.f g.h",
        u"www. ..www. www.. http: http:/ end. end.. :.x .:)x",
        u"555 123 4567 or 555-9876, 555 0000 and +1 800 555 0199",
        u"-123 - 456 -- 789 +-12 ++345 (((678)))",
        u"12 34 56 78 90",
        u"\U0001F600 www.x.com \U0001F600",
        u"tab\twww.x.org\nline 123456\n",
        u"",
        u":)",
        u"www.x.com",
        u"123",
    };
    const SmileyTable table = measure_table();
    TextMeasure measure(table);
    for (const char16_t* text : texts) {
        expect_bounds_hold(measure, text, table);
    }
}

// Texts put together from pieces the bounds look at, in every order a
// simple generator makes.
TEST(TextMeasure, BoundsHoldForTextsMadeOfLinksNumbersAndSmileys) {
    const char16_t* pieces[] = {
        u"www.a.com", u"http://h", u"a@b.ru", u"x.y", u"www.", u"+7",  u"912", u"(495)", u"123-45",
        u"2009",      u"abc1234",  u":)",     u"8-)", u"(y)",  u"O:)", u"<3",  u".",     u",",
        u" ",         u"  ",       u"-",      u"+",   u"(",    u")",   u"é",   u"\n"};
    const size_t count = sizeof pieces / sizeof pieces[0];
    const SmileyTable table = measure_table();
    TextMeasure measure(table);
    // A linear congruential generator seeded with 12345 picks each piece from its high bits.
    // Lengths cycle from 1 to 12 over the 3000 rounds, so every run sees the same texts.
    uint32_t state = 12345;
    for (int round = 0; round < 3000; ++round) {
        WString text;
        const int length = round % 12 + 1;
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            text += pieces[(state >> 16) % count];
        }
        expect_bounds_hold(measure, text, table);
    }
}

// The messages of an ordinary conversation are bounded at their counts, so
// that few of them are tokenized.
TEST(TextMeasure, OrdinaryTextsAreBoundedAtTheirCounts) {
    const char16_t* texts[] = {
        u"See you at 7 o'clock :)",
        u"The photos are on www.example.org/album5 ;)",
        u"Call me back on +7 912 345 67 89 when you can, message 1003",
        u"Thanks! The lake looked great. Are we still on for Friday? :D",
        u"mail me@host.com, ok",
        u"hello",
        u"ok :) see you",
    };
    const SmileyTable table = measure_table();
    TextMeasure measure(table);
    for (const char16_t* text : texts) {
        measure.measure(text);
        const Counts counts = tokenized(text, table);
        // Here each bound must equal the tokenizer's count, not merely reach it.
        EXPECT_EQ(measure.plain_bound(), counts.plain) << platform::utf16_to_utf8(text);
        EXPECT_EQ(measure.link_bound(), counts.links) << platform::utf16_to_utf8(text);
    }
}

TEST(TextMeasure, CountsBlanksAndTheLongestPieceBetweenThem) {
    const SmileyTable table = measure_table();
    TextMeasure measure(table);
    measure.measure(u" two  blanks,then:)a-longer-piece ");
    // Four blanks: the leading one, the two after "two", and the trailing one. A comma or a colon
    // does not end a piece, so "blanks,then" is 11 long, while the 14 characters after the smiley
    // make the longest piece.
    EXPECT_EQ(measure.blanks(), 4u);
    // A smiley ends a piece as a blank does.
    EXPECT_EQ(measure.longest_piece(), std::u16string_view(u"a-longer-piece").size());
}

}  // namespace

}  // namespace pellow
