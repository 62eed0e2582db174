/*
 * Checks the number helpers. format_int and format_double produce 8-bit and wide text. The parsers
 * read a [begin, end) range of wide units and return the position after what they read, or null on
 * failure. The append helpers extend an 8-bit string. Each parse case starts its target at a
 * marker value, so a failed parse that stored nothing can be told apart from one that stored 0.
 * Integer overflow is expected to wrap in 32 bits.
 */
#include "framework/foundation/strings/Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace foundation {

namespace {

// No case below produces these values, so a target that still holds one stored nothing.
constexpr int kUnset = 777;
constexpr double kUnsetDouble = 777.5;

// Offset of a parser's result in the text, or -1 for null.
long offset(const WChar* result, const WString& text) {
    // Mapping null to -1 lets each table describe both success and failure with a single number.
    return result ? static_cast<long>(result - text.data()) : -1;
}

// What "%f" of the C library prints (the tests run in the "C" locale).
std::string printf_f(double value) {
    // 400 chars covers the widest %f output: for -max that is 1 + 309 + 7 = 317 characters.
    std::vector<char> buffer(400);
    const int n = std::snprintf(buffer.data(), buffer.size(), "%f", value);
    // n is the length snprintf reports, not counting the terminator.
    return std::string(buffer.data(), static_cast<size_t>(n));
}

}  // namespace

TEST(Numbers, FormatInt) {
    EXPECT_EQ(format_int(0).text(), "0");
    EXPECT_EQ(format_int(-7).text(), "-7");
    EXPECT_EQ(format_int(INT_MAX).text(), "2147483647");
    // INT_MIN is the one int whose magnitude does not fit in an int.
    EXPECT_EQ(format_int(INT_MIN).text(), "-2147483648");
    EXPECT_EQ(format_int(42).wide(), u"42");
}

TEST(Numbers, FormatDoubleIsFixedWithSixDecimals) {
    struct Case {
        const char* name;
        double value;
        std::string want;
    };
    const Case cases[] = {
        {"eighth", 0.125, "0.125000"},     {"one and a half", 1.5, "1.500000"},
        {"whole", 2.0, "2.000000"},        {"rounded up", 0.0000005001, "0.000001"},
        {"negative", -0.325, "-0.325000"}, {"tiny", 1e-300, "0.000000"},
        {"infinity", HUGE_VAL, "inf"},     {"negative infinity", -HUGE_VAL, "-inf"},
        {"nan", std::nan(""), "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_double(c.value).text(), c.want) << c.name;
    }
    EXPECT_EQ(format_double(0.125).wide(), u"0.125000");
}

TEST(Numbers, FormatDoubleHasRoomForTheLargestValues) {
    const double max = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        double value;
        size_t want_size;
    };
    const Case cases[] = {
        {"1e308", 1e308, 309 + 7},
        {"-1e308", -1e308, 1 + 309 + 7},
        {"largest", max, 309 + 7},
        {"lowest", -max, 1 + 309 + 7},
    };
    for (const Case& c : cases) {
        const NumberText n = format_double(c.value);
        EXPECT_EQ(n.text().size(), c.want_size) << c.name;
        EXPECT_EQ(n.text(), printf_f(c.value)) << c.name;
    }
}

TEST(Numbers, AppendToEightBitText) {
    std::string s = "at ";
    // append_point writes the two numbers with a blank between them.
    EXPECT_TRUE(append_point(s, 3, -4));
    append_cstring(s, ", n=");
    append_int(s, -12);
    // A null C string appends nothing.
    append_cstring(s, nullptr);
    EXPECT_EQ(s, "at 3 -4, n=-12");
}

TEST(Numbers, ParseInt) {
    struct Case {
        const char* name;
        WString text;
        long want_end;  // -1: null
        int want;       // kUnset: nothing stored
    };
    const Case cases[] = {
        {"blanks, sign, digits, trailing text", u"  -12x", 5, -12},
        {"plus sign", u"+34", 3, 34},
        {"tab before", u"\t7", 2, 7},
        {"lone plus", u"+", -1, kUnset},
        {"lone minus after blanks", u"  -", -1, kUnset},
        {"minus then letter stores 0", u"-x", -1, 0},
        {"letter stores 0", u"x", -1, 0},
        {"empty", u"", -1, kUnset},
        {"blanks only", u"   ", -1, kUnset},
        {"largest", u"2147483647", 10, INT_MAX},
        {"smallest", u"-2147483648", 11, INT_MIN},
        {"wraps in 32 bits", u"4294967297", 10, 1},
        {"wraps past the largest", u"2147483648", 10, INT_MIN},
        {"long run wraps too", u"99999999999999999999", 20, 1661992959},  // 10^20 - 1 mod 2^32
        {"sign then blank", u"- 5", -1, 0},
    };
    for (const Case& c : cases) {
        int value = kUnset;
        EXPECT_EQ(offset(parse_int(value, c.text.data(), c.text.data() + c.text.size()), c.text),
                  c.want_end)
            << c.name;
        EXPECT_EQ(value, c.want) << c.name;
    }
}

TEST(Numbers, ParseIntStopsAtTheRangeEnd) {
    const WString text = u"123456";
    int value = kUnset;
    // Reading stops at end even though more digits follow, so only 123 of "123456" is read.
    EXPECT_EQ(parse_int(value, text.data(), text.data() + 3), text.data() + 3);
    EXPECT_EQ(value, 123);
    // An empty null range returns null and stores nothing.
    EXPECT_EQ(parse_int(value, nullptr, nullptr), nullptr);
    EXPECT_EQ(value, 123);
}

TEST(Numbers, ParseDouble) {
    struct Case {
        const char* name;
        WString text;
        long want_end;  // -1: null
        double want;    // kUnsetDouble: nothing stored
    };
    const Case cases[] = {
        {"exponent", u"1e3", 3, 1000.0},
        {"capital exponent with sign", u"2.5E-1", 6, 0.25},
        {"exponent with plus and blank", u"4e +2x", 5, 400.0},
        {"exponent without digits", u"3e", -1, kUnsetDouble},
        {"exponent not a number", u"3ex", -1, kUnsetDouble},
        {"trailing point", u"5.", 2, 5.0},
        {"leading point", u".5", 2, 0.5},
        {"lone point stores 0", u".", -1, 0.0},
        {"leading blanks and minus", u"  -0.125 ", 8, -0.125},
        {"plus sign", u"+3.5", 4, 3.5},
        {"trailing text", u"3.5abc", 3, 3.5},
        {"letter stores 0", u"x", -1, 0.0},
        {"empty", u"", -1, kUnsetDouble},
        {"blanks only", u" \t ", -1, kUnsetDouble},
        {"lone minus", u"-", -1, kUnsetDouble},
    };
    for (const Case& c : cases) {
        double value = kUnsetDouble;
        EXPECT_EQ(offset(parse_double(value, c.text.data(), c.text.data() + c.text.size()), c.text),
                  c.want_end)
            << c.name;
        EXPECT_DOUBLE_EQ(value, c.want) << c.name;
    }
}

TEST(Numbers, ParseDoubleReadsWhatFormatDoubleWrites) {
    // Each value is written with six decimals and read back. None has more than three decimals, so
    // the 1e-9 tolerance covers the trip.
    for (double v : {2.0, 0.325, 0.065, 50.0, -3.5, 123456.5}) {
        const WString text = format_double(v).wide();
        double back = 0.0;
        ASSERT_EQ(parse_double(back, text.data(), text.data() + text.size()),
                  text.data() + text.size());
        EXPECT_NEAR(back, v, 1e-9) << v;
    }
}

TEST(Numbers, ReadTokenAndSkipSpaces) {
    const WString text = u"ab cd";
    WString token = u"old";
    // A token ends at the first blank, and the return points at that blank, not past it.
    EXPECT_EQ(read_token(token, text.data(), text.data() + text.size()), text.data() + 2);
    EXPECT_EQ(token, u"ab");

    const WString blank_first = u" ab";
    // A leading blank gives an empty token and no progress, so the return is begin.
    EXPECT_EQ(read_token(token, blank_first.data(), blank_first.data() + blank_first.size()),
              blank_first.data());
    EXPECT_EQ(token, u"");

    const WString whole = u"word";
    EXPECT_EQ(read_token(token, whole.data(), whole.data() + whole.size()),
              whole.data() + whole.size());
    EXPECT_EQ(token, u"word");

    const WString spaces = u" \t\n x";
    // The four blanks are skipped to reach x at offset 4. A shorter end stops the skip at end.
    EXPECT_EQ(skip_spaces(spaces.data(), spaces.data() + spaces.size()), spaces.data() + 4);
    EXPECT_EQ(skip_spaces(spaces.data(), spaces.data() + 3), spaces.data() + 3);
}

TEST(Numbers, ParseIntPair) {
    struct Case {
        const char* name;
        WString text;
        long want_end;
        std::pair<int, int> want;
    };
    const std::pair<int, int> unset{-1, -1};
    const Case cases[] = {
        {"two numbers", u"8 40", 4, {8, 40}},      {"blanks around", u"  90\t-2 rest", 7, {90, -2}},
        {"one number fails", u"8", -1, unset},     {"second not a number", u"8 x", -1, unset},
        {"first not a number", u"x 8", -1, unset},
    };
    for (const Case& c : cases) {
        std::pair<int, int> value = unset;
        EXPECT_EQ(
            offset(parse_int_pair(value, c.text.data(), c.text.data() + c.text.size()), c.text),
            c.want_end)
            << c.name;
        // Any failure leaves both halves unset, so nothing is stored halfway.
        EXPECT_EQ(value, c.want) << c.name;
    }
}

TEST(Numbers, ScalePow10) {
    EXPECT_DOUBLE_EQ(scale_pow10(1.5, 2), 150.0);
    EXPECT_DOUBLE_EQ(scale_pow10(25.0, -2), 0.25);
    // 10^400 overflows to HUGE_VAL instead of failing.
    EXPECT_EQ(scale_pow10(1.0, 400), HUGE_VAL);
}

}  // namespace foundation
