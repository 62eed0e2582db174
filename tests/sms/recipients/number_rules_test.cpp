#include <gtest/gtest.h>

#include "sms/recipients/NumberRules.h"

namespace pellow {

namespace {

struct MatchCase {
    const char16_t* a;
    const char16_t* b;
    bool match;
};

TEST(NumberRules, NumbersMatchByTheirCommonTailOfAtLeastSeven) {
    const MatchCase cases[] = {
        // The same number written with +7 and with 8: as raw texts their
        // last 11 characters differ.
        {u"+79123456789", u"89123456789", false},
        // 10 digits and the same behind a country prefix.
        {u"9123456789", u"+79123456789", true},
        {u"9123456789", u"89123456789", true},
        // A common tail of 6 never matches, however equal.
        {u"123456", u"9123456", false},
        {u"+1123456", u"+2123456", false},
        // 7 characters match only when equal, or as the tail of a longer one.
        {u"1234567", u"1234567", true},
        {u"1234567", u"1234568", false},
        {u"1234567", u"01234567", true},
        // Short service numbers and names match only themselves.
        {u"900", u"900", true},
        {u"900", u"1900", false},
        {u"Bank", u"Bank", true},
        {u"", u"", true},
        {u"", u"1234567", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(number_match(c.a, c.b), c.match) << std::u16string(c.a).size();
        EXPECT_EQ(number_match(c.b, c.a), c.match);
    }
}

struct KeyCase {
    const char16_t* name;
    const char16_t* number;
    const char16_t* key;
};

TEST(NumberRules, KeyIsTheLastTenDigitsElseTheName) {
    const KeyCase cases[] = {
        {u"", u"+7 912 345-67-89", u"9123456789"},
        {u"Amy", u"8 (912) 345 67 89", u"9123456789"},
        {u"", u"9123456789", u"9123456789"},
        {u"", u"123456789", u"123456789"},
        {u"Service", u"900", u"900"},
        {u"Bank", u"", u"Bank"},
        {u"Bank", u"Bank", u"Bank"},
        {u"", u"", u""},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(number_key(c.name, c.number), c.key) << std::u16string(c.number).size();
    }
    EXPECT_EQ(last_digits(u"a1b2c3", 2), u"23");
    EXPECT_EQ(last_digits(u"1-2", 10), u"12");
    EXPECT_EQ(last_digits(u"abc", 10), u"");
}

TEST(NumberRules, PhoneNumbersNeedThreeDigitsAndAreNoYear) {
    EXPECT_FALSE(is_phone_number(u"2009"));
    EXPECT_FALSE(is_phone_number(u"20ab"));
    EXPECT_TRUE(is_phone_number(u"1999"));
    EXPECT_TRUE(is_phone_number(u"20091"));
    EXPECT_TRUE(is_phone_number(u"900"));
    EXPECT_TRUE(is_phone_number(u"+7 9 1"));
    EXPECT_FALSE(is_phone_number(u"12"));
    EXPECT_FALSE(is_phone_number(u"a1b2"));
    EXPECT_FALSE(is_phone_number(u""));
}

TEST(NumberRules, AnAlphanumericSenderBecomesTheName) {
    struct Case {
        const char16_t* name;
        const char16_t* number;
        const char16_t* want_name;
        const char16_t* want_number;
    };
    const Case cases[] = {
        {u"", u"Bank", u"Bank", u""},
        {u"", u"+15550101", u"", u"+15550101"},
        {u"Amy", u"Bank", u"Amy", u"Bank"},
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        WString name = c.name;
        WString number = c.number;
        split_sender(name, number);
        EXPECT_EQ(name, c.want_name);
        EXPECT_EQ(number, c.want_number);
    }
}

TEST(NumberRules, NamesJoinWithOneBlankAndMergeWithoutRepeating) {
    EXPECT_EQ(join_names(u"Amy", u"Lee"), u"Amy Lee");
    EXPECT_EQ(join_names(u"", u"Lee"), u"Lee");
    EXPECT_EQ(join_names(u"Amy", u""), u"Amy");
    EXPECT_EQ(merge_names(u"Amy Lee", u"Lee"), u"Amy Lee");
    EXPECT_EQ(merge_names(u"Lee", u"Amy Lee"), u"Amy Lee");
    EXPECT_EQ(merge_names(u"Amy", u"Bob"), u"Amy Bob");
    EXPECT_EQ(merge_names(u"", u"Bob"), u"Bob");
}

TEST(NumberRules, FindsTheLongestNumberInAText) {
    struct Case {
        const char16_t* text;
        const char16_t* number;
    };
    const Case cases[] = {
        // A delivery report: the "+" and the digits only.
        {u"Message to +7 912 345-67-89 delivered", u"+79123456789"},
        {u"Delivered: 8 (912) 345 67 89.", u"89123456789"},
        // A year alone is no number; nor are two digits.
        {u"Happy 2009!", u""},
        {u"Room 12", u""},
        // The longest run wins; a number at the very end counts.
        {u"call 900 or 5551234", u"5551234"},
        {u"5551234 or 900", u"5551234"},
        // Letters end a run; a "+" inside a run joins, outside it starts one.
        {u"abc123def4567", u"4567"},
        {u"1+2+3", u"123"},
        {u"a+b", u""},
        {u"+", u""},
        {u"123-", u"123"},
        {u"(495) 123", u"495123"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_number_in_text(c.text), c.number) << std::u16string(c.text).size();
    }
}

}  // namespace

}  // namespace pellow
