/*
 * Formats a CivilTime by a picture in two passes. tokenize first splits the picture into runs of
 * one pattern letter and into literal pieces. format_picture then appends the literals as they are
 * and hands each field to append_field, which takes numbers from the time and names from the
 * LocaleInfo. picture_without_seconds works on the same tokens but copies the kept ones from the
 * original picture text by their offsets.
 */
#include "framework/platform/locale/PictureFormat.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// One element of a picture: a field (a run of one pattern letter) or literal
// text, with where it stands in the picture.
struct Token {
    // Offsets into the picture, end exclusive. picture_without_seconds copies this raw span,
    // quotes included.
    size_t begin = 0;
    size_t end = 0;
    WChar letter = 0;  // 0 for literal text
    // Length of the letter run, 4 for "dddd"; 0 for literal tokens.
    size_t count = 0;
    WString text;  // literal text, quotes resolved
};

// Only these eight letters form fields. Every other character, including other letters such as g,
// is literal.
bool is_pattern_letter(WChar c) {
    return c == u'd' || c == u'M' || c == u'y' || c == u'h' || c == u'H' || c == u'm' ||
           c == u's' || c == u't';
}

// Reads a quoted section starting at the opening quote; returns its end.
size_t read_quoted(WStringView picture, size_t pos, WString& text) {
    // A quote directly followed by another is one literal quote, so "h''" gives the field h and
    // then the text "'".
    if (pos + 1 < picture.size() && picture[pos + 1] == u'\'') {
        text += u'\'';
        return pos + 2;
    }
    // Inside quotes a doubled quote is one quote and a single quote closes the section:
    // "'o''clock'" yields the text "o'clock".
    for (++pos; pos < picture.size(); ++pos) {
        if (picture[pos] != u'\'') {
            text += picture[pos];
        } else if (pos + 1 < picture.size() && picture[pos + 1] == u'\'') {
            text += u'\'';
            ++pos;
        } else {
            return pos + 1;
        }
    }
    return pos;  // an unclosed quote runs to the end
}

// Each token starts where the previous one ended, so the tokens cover the picture from start to
// end without gaps.
std::vector<Token> tokenize(WStringView picture) {
    std::vector<Token> tokens;
    size_t pos = 0;
    while (pos < picture.size()) {
        Token token;
        token.begin = pos;
        const WChar c = picture[pos];
        if (is_pattern_letter(c)) {
            // A run ends at any different character, so "ddMM" gives two fields, dd and MM, while
            // "ddd" stays one.
            while (pos < picture.size() && picture[pos] == c) {
                ++pos;
            }
            token.letter = c;
            token.count = pos - token.begin;
        } else if (c == u'\'') {
            pos = read_quoted(picture, pos, token.text);
        } else {
            // Plain text runs until a quote or a pattern letter, so one literal token can hold
            // several separators, such as ", " in "dddd, MMMM".
            while (pos < picture.size() && picture[pos] != u'\'' &&
                   !is_pattern_letter(picture[pos])) {
                token.text += picture[pos++];
            }
        }
        token.end = pos;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Builds the digits lowest first by prepending; the do-while writes "0" for zero. Expects a
// non-negative value and pads on the left: 7 with 2 gives "07", 5 with 4 gives "0005".
void append_number(WString& out, int64_t value, size_t min_digits) {
    WString digits;
    do {
        digits.insert(digits.begin(), static_cast<WChar>(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    if (digits.size() < min_digits) {
        out.append(min_digits - digits.size(), u'0');
    }
    out += digits;
}

// The month's full name: in a picture that shows the day number as well, the
// form a language uses beside it, where it has one.
const WString& full_month_name(const LocaleInfo& locale, int month, bool beside_day) {
    // Months are 1-based here; format_picture has already checked that the month lies within 1-12.
    const WString& genitive = locale.genitive_month_names[month - 1];
    return beside_day && !genitive.empty() ? genitive : locale.month_names[month - 1];
}

void append_field(WString& out, const Token& token, const CivilTime& time, const LocaleInfo& locale,
                  bool has_day_number) {
    const size_t n = token.count;
    // Midnight and noon show as 12: hour 0 gives 12, hour 13 gives 1.
    const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    const WString& designator = time.hour < 12 ? locale.am : locale.pm;
    switch (token.letter) {
        case u'd':
            if (n <= 2) {
                append_number(out, time.day, n);
            } else {
                // Three or more d's name the weekday, found from the day count: "ddd" abbreviates,
                // and any longer run gives the full name.
                const int weekday = day_of_week(days_from_civil(time.year, time.month, time.day));
                out += (n == 3 ? locale.abbreviated_day_names : locale.day_names)[weekday];
            }
            break;
        case u'M':
            if (n <= 2) {
                append_number(out, time.month, n);
            } else if (n == 3) {
                out += locale.abbreviated_month_names[time.month - 1];
            } else {
                out += full_month_name(locale, time.month, has_day_number);
            }
            break;
        case u'y':
            // 2025 gives "25" with "yy", and 2005 gives "5" with "y". Three or more y's print the
            // whole year with at least four digits, so 987 becomes "0987".
            n <= 2 ? append_number(out, time.year % 100, n) : append_number(out, time.year, 4);
            break;
        case u'h':
            // Runs longer than two pad to two digits only, so "hhh" formats like "hh".
            append_number(out, hour12, std::min<size_t>(n, 2));
            break;
        case u'H':
            append_number(out, time.hour, std::min<size_t>(n, 2));
            break;
        case u'm':
            append_number(out, time.minute, std::min<size_t>(n, 2));
            break;
        case u's':
            append_number(out, time.second, std::min<size_t>(n, 2));
            break;
        case u't':
            // "t" keeps only the first UTF-16 unit, "A" of "AM". An empty designator, as de-DE and
            // fr-FR have, prints nothing.
            out += n == 1 ? designator.substr(0, 1) : designator;
            break;
    }
}

}  // namespace

WString format_picture(WStringView picture, const CivilTime& time, const LocaleInfo& locale) {
    // Negative years are refused as well, because append_number writes no sign.
    if (!is_valid_civil(time) || time.year < 0) {
        return {};
    }
    const std::vector<Token> tokens = tokenize(picture);
    // Decided once for the whole picture: a d or dd anywhere makes every full month name take the
    // genitive form, even when the day follows the month.
    const bool has_day_number = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.letter == u'd' && t.count <= 2;
    });
    WString out;
    for (const Token& token : tokens) {
        if (token.letter == 0) {
            out += token.text;
        } else {
            append_field(out, token, time, locale, has_day_number);
        }
    }
    return out;
}

WString picture_without_seconds(WStringView picture) {
    const std::vector<Token> tokens = tokenize(picture);
    std::vector<bool> keep(tokens.size(), true);
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].letter != u's') {
            continue;
        }
        keep[i] = false;
        // The separator before the seconds goes with them; seconds that lead
        // the picture take the separator after them instead.
        size_t first = i;
        // Walks back over all literal tokens directly before the seconds. When a field precedes
        // them, those literals go as well, so the ":" in "h:mm:ss tt" goes and "h:mm tt" is left.
        while (first > 0 && tokens[first - 1].letter == 0) {
            --first;
        }
        if (first > 0) {
            std::fill(keep.begin() + first, keep.begin() + i, false);
        } else {
            // Here the seconds open the picture, so the literals after them go instead: "ss:mm"
            // becomes "mm".
            for (size_t j = i + 1; j < tokens.size() && tokens[j].letter == 0; ++j) {
                keep[j] = false;
            }
        }
    }
    WString out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (keep[i]) {
            // Copies from the picture itself rather than from Token::text, so quotes and doubled
            // quotes come out exactly as written.
            out += picture.substr(tokens[i].begin, tokens[i].end - tokens[i].begin);
        }
    }
    return out;
}

}  // namespace platform
