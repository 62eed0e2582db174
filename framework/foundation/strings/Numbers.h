#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "framework/platform/text/WString.h"

namespace foundation {

// Numbers to text and text to numbers. Formatting and parsing never look at
// the C locale: the decimal point is always '.', and the digits are 0-9.

// The text of one number, kept in a fixed buffer large enough for every int
// and every double in fixed notation (the largest double has 309 integer
// digits), so no value can overflow it.
class NumberText {
public:
    std::string_view text() const { return {buffer_, length_}; }
    WString wide() const;

    // Sign, integer digits, point, six decimals.
    static constexpr size_t kCapacity =
        1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 6;

private:
    friend NumberText format_int(int value);
    friend NumberText format_double(double value);

    char buffer_[kCapacity]{};
    size_t length_{0};
};

// Decimal, with a leading minus sign when negative ("%d").
NumberText format_int(int value);
// Fixed notation with six decimals ("%f"): 0.125 gives "0.125000". Infinities
// and NaN give "inf", "-inf", "nan" or "-nan".
NumberText format_double(double value);

// Append to an 8-bit string. A null text appends nothing. append_point writes
// x, one blank and y, and always succeeds.
void append_int(std::string& s, int value);
void append_cstring(std::string& s, const char* text);
bool append_point(std::string& s, int x, int y);

// The parsers read the range [first, last) and return the position after
// what they consumed, or null when they failed.

// First position that is not white space, or last.
const WChar* skip_spaces(const WChar* first, const WChar* last);

// Leading white space, an optional sign, then decimal digits, accumulated in
// 32 bits (a too large value wraps around). An empty, blank or sign-only
// range fails and stores nothing. Without a digit after the sign the result
// (0) is still stored, but the parse fails.
const WChar* parse_int(int& out, const WChar* first, const WChar* last);

// Leading white space, an optional sign, integer digits, an optional point
// with fraction digits and an optional exponent (e or E, then an int read by
// parse_int). Fails without storing for an empty, blank or sign-only range and
// for a bad exponent. Otherwise the value is stored, and the parse succeeds
// when at least one digit was read ("5." and ".5" succeed, "." stores 0 and
// fails).
const WChar* parse_double(double& out, const WChar* first, const WChar* last);

// The token is every unit from first up to the first white space (no leading
// white space is skipped); returns the position of that white space or last.
const WChar* read_token(WString& out, const WChar* first, const WChar* last);

// value × 10^exponent.
double scale_pow10(double value, int exponent);

// Two ints, each after its own white space ("8 40" gives (8, 40)). The pair is
// stored only when both parse.
const WChar* parse_int_pair(std::pair<int, int>& out, const WChar* first, const WChar* last);

}  // namespace foundation
