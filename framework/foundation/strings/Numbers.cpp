/*
 * Formats ints and doubles into a fixed buffer with std::to_chars and parses numbers from wide
 * text digit by digit. The parsers share read_sign for leading white space and sign, and
 * parse_double and parse_int_pair build on parse_int, so they accept the same leading form and all
 * report failure as a null position.
 */
#include "framework/foundation/strings/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "framework/foundation/strings/Strings.h"

namespace foundation {

WString NumberText::wide() const {
    WString out;
    const std::string_view t = text();
    widen(t.data(), t.data() + t.size(), out);
    return out;
}

NumberText format_int(int value) {
    NumberText n;
    const auto r = std::to_chars(n.buffer_, n.buffer_ + NumberText::kCapacity, value);
    // A failed conversion leaves an empty text rather than a partial one.
    n.length_ = r.ec == std::errc() ? static_cast<size_t>(r.ptr - n.buffer_) : 0;
    return n;
}

NumberText format_double(double value) {
    NumberText n;
    // to_chars never writes past the end it is given and always uses '.',
    // whatever the C locale says.
    const auto r = std::to_chars(n.buffer_, n.buffer_ + NumberText::kCapacity, value,
                                 std::chars_format::fixed, 6);
    n.length_ = r.ec == std::errc() ? static_cast<size_t>(r.ptr - n.buffer_) : 0;
    return n;
}

void append_int(std::string& s, int value) {
    s += format_int(value).text();
}

void append_cstring(std::string& s, const char* text) {
    if (text) {
        s += text;
    }
}

bool append_point(std::string& s, int x, int y) {
    append_int(s, x);
    s += ' ';
    append_int(s, y);
    return true;
}

const WChar* skip_spaces(const WChar* first, const WChar* last) {
    while (first != last && is_space(*first)) {
        ++first;
    }
    return first;
}

namespace {

struct Sign {
    bool negative{false};
    const WChar* next{nullptr};  // null when the range ends before a sign or digit
};

// Skips white space and an optional sign; next is null when nothing follows.
Sign read_sign(const WChar* first, const WChar* last) {
    Sign sign;
    const WChar* p = skip_spaces(first, last);
    if (p != last && (*p == u'-' || *p == u'+')) {
        sign.negative = *p == u'-';
        ++p;
    }
    // A blank range and a lone sign both end here with p at last, and both are reported alike as
    // null.
    sign.next = p == last ? nullptr : p;
    return sign;
}

}  // namespace

const WChar* parse_int(int& out, const WChar* first, const WChar* last) {
    const Sign sign = read_sign(first, last);
    if (!sign.next) {
        return nullptr;
    }
    // Unsigned arithmetic wraps by definition; the cast back to int is modular.
    uint32_t value = 0;
    const WChar* p = sign.next;
    for (; p != last && is_digit(*p); ++p) {
        // Digits accumulate modulo 2^32: "4294967297" gives 1.
        value = value * 10u + static_cast<uint32_t>(*p - u'0');
    }
    // Negation is done on the unsigned value, so "-2147483648" comes out as the smallest int
    // without signed overflow.
    out = static_cast<int>(sign.negative ? 0u - value : value);
    return p == sign.next ? nullptr : p;
}

const WChar* parse_double(double& out, const WChar* first, const WChar* last) {
    const Sign sign = read_sign(first, last);
    if (!sign.next) {
        return nullptr;
    }
    const WChar* p = sign.next;
    bool any_digit = false;
    double value = 0.0;
    for (; p != last && is_digit(*p); ++p) {
        value = value * 10.0 + (*p - u'0');
        any_digit = true;
    }
    if (p != last && *p == u'.') {
        // Fraction digits add their value times a falling power of ten: "2.25" is 2 + 0.2 + 0.05.
        double f = 0.1;
        for (++p; p != last && is_digit(*p); ++p) {
            value += (*p - u'0') * f;
            f *= 0.1;
            any_digit = true;
        }
    }
    if (p != last && (*p == u'e' || *p == u'E')) {
        int exponent = 0;
        // The exponent goes through parse_int, so it takes its own sign and even leading white
        // space: "1e-3" gives 0.001.
        p = parse_int(exponent, p + 1, last);
        if (!p) {
            return nullptr;
        }
        value = scale_pow10(value, exponent);
    }
    out = sign.negative ? -value : value;
    return any_digit ? p : nullptr;
}

const WChar* read_token(WString& out, const WChar* first, const WChar* last) {
    const WChar* p = first;
    // A range that starts with white space gives an empty token and returns first.
    while (p != last && !is_space(*p)) {
        ++p;
    }
    out.assign(first, p);
    return p;
}

double scale_pow10(double value, int exponent) {
    return value * std::pow(10.0, exponent);
}

const WChar* parse_int_pair(std::pair<int, int>& out, const WChar* first, const WChar* last) {
    int a = 0;
    int b = 0;
    // The second parse starts right after the first number's digits, so only white space may
    // separate them: "8,40" fails because ',' is neither space nor digit.
    const WChar* p = parse_int(a, first, last);
    if (p) {
        p = parse_int(b, p, last);
    }
    if (p) {
        out = {a, b};
    }
    return p;
}

}  // namespace foundation
