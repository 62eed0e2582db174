#include "sms/text/Tokenizer.h"

#include <algorithm>

#include "sms/recipients/NumberRules.h"
#include "sms/text/Links.h"
#include "sms/text/SmileyTable.h"

namespace pellow {

namespace {

constexpr WStringView kSeparators = u" ,;()<>[]{}\"'\\\n\t";
constexpr WStringView kPunctuationMarks = u".?!:-+";
constexpr WChar kLastWordCharacter = u'z';

bool is_separator(WChar c) {
    return c < 32 || c > kLastWordCharacter || kSeparators.find(c) != WStringView::npos;
}

bool is_punctuation(WChar c) {
    return is_separator(c) || kPunctuationMarks.find(c) != WStringView::npos;
}

bool is_digit(WChar c) {
    return c >= u'0' && c <= u'9';
}

// One pass over the text, with the end of the text read as a line feed, so
// that the word and the number standing there end too.
class Scan {
public:
    Scan(WStringView text, const SmileyTable& table, std::vector<TextSpan>& found)
        : text_(text), table_(table), found_(found) {
        found_.clear();
    }

    void run() {
        for (size_t i = 0; i <= text_.size(); ++i) {
            const WChar c = i < text_.size() ? text_[i] : u'\n';
            if (i >= word_start_) {
                word_step(i, c);
            }
            if (i >= number_start_) {
                number_step(i, c);
            }
            if (i >= smiley_end_) {
                smiley_step(i);
            }
        }
    }

private:
    void word_step(size_t i, WChar c) {
        if (is_separator(c)) {
            const int32_t length = static_cast<int32_t>(i - word_start_);
            if (is_link(text_, static_cast<int>(word_start_), length)) {
                record(word_start_, length, TextSpan::link, -1);
            }
            word_start_ = i + 1;
        } else if (is_punctuation(c) && i == word_start_) {
            word_start_ = i + 1;
        }
    }

    // A bracket opens a number and closes one; a "+" starts one before a
    // digit; blanks and dashes stay inside before a digit or a bracket.
    bool continues_number(size_t i, WChar c) const {
        const bool has_next = i + 1 < text_.size();
        const WChar next = has_next ? text_[i + 1] : u'\0';
        const bool inside = i > number_start_;
        if (is_digit(c) || (c == u'(' && i < text_.size()) || (c == u')' && inside)) {
            return true;
        }
        if (c == u'+' && has_next && is_digit(next)) {
            return true;
        }
        return inside && (c == u' ' || c == u'-') && has_next &&
               (is_digit(next) || next == u'(' || next == u')');
    }

    void number_step(size_t i, WChar c) {
        const bool continues = continues_number(i, c);
        if (!armed_) {
            if (is_punctuation(c)) {
                armed_ = true;
                number_start_ = continues ? i : i + 1;
            } else {
                number_start_ = i + 1;
            }
            return;
        }
        if (continues) {
            return;
        }
        const WStringView number = text_.substr(number_start_, i - number_start_);
        const bool punctuation = is_punctuation(c);
        if (punctuation && is_phone_number(number)) {
            record(number_start_, static_cast<int32_t>(number.size()), TextSpan::link, -1);
        }
        // Punctuation that ends one number may stand before the next: a
        // number after a run of marks, blanks or non-ASCII letters is found
        // however long the run.
        armed_ = punctuation;
        number_start_ = i + 1;
    }

    void smiley_step(size_t i) {
        const int entry = table_.match(text_, i);
        if (entry < 0) {
            return;
        }
        const size_t length = table_.entries()[static_cast<size_t>(entry)].alias.size();
        record(i, static_cast<int32_t>(length), TextSpan::smiley, entry);
        word_start_ = number_start_ = smiley_end_ = i + length;
    }

    void record(size_t start, int32_t length, int32_t kind, int32_t smiley) {
        found_.push_back(TextSpan{static_cast<int32_t>(start), length, kind, smiley});
    }

    WStringView text_;
    const SmileyTable& table_;
    size_t word_start_{0};
    size_t number_start_{0};
    bool armed_{true};
    size_t smiley_end_{0};
    std::vector<TextSpan>& found_;
};

// The spans in text order without overlaps: of two that overlap, the one
// that starts first stays (the longer of two that start together), except
// that a smiley always stays and takes the place of what it overlaps.
void without_overlaps(std::vector<TextSpan>& spans, std::vector<TextSpan>& kept) {
    std::sort(spans.begin(), spans.end(), [](const TextSpan& a, const TextSpan& b) {
        if (a.start != b.start) {
            return a.start < b.start;
        }
        if ((a.kind == TextSpan::smiley) != (b.kind == TextSpan::smiley)) {
            return a.kind == TextSpan::smiley;
        }
        return a.length > b.length;
    });
    kept.clear();
    for (const TextSpan& span : spans) {
        if (span.kind == TextSpan::smiley) {
            while (!kept.empty() && kept.back().end() > span.start &&
                   kept.back().kind != TextSpan::smiley) {
                kept.pop_back();
            }
        }
        if (span.length <= 0 || (!kept.empty() && kept.back().end() > span.start)) {
            continue;
        }
        kept.push_back(span);
    }
}

// The kept spans with plain spans in the gaps before, between and after them.
void with_plain_gaps(const std::vector<TextSpan>& spans, int32_t length,
                     std::vector<TextSpan>& all) {
    all.clear();
    int32_t at = 0;
    for (const TextSpan& span : spans) {
        if (span.start > at) {
            all.push_back(TextSpan{at, span.start - at, TextSpan::plain, -1});
        }
        all.push_back(span);
        at = span.end();
    }
    if (length > at) {
        all.push_back(TextSpan{at, length - at, TextSpan::plain, -1});
    }
}

}  // namespace

std::vector<TextSpan> tokenize(WStringView text, const SmileyTable& table) {
    TokenScratch scratch;
    std::vector<TextSpan> spans;
    tokenize(text, table, scratch, spans);
    return spans;
}

void tokenize(WStringView text, const SmileyTable& table, TokenScratch& scratch,
              std::vector<TextSpan>& out) {
    Scan(text, table, scratch.found).run();
    without_overlaps(scratch.found, scratch.kept);
    with_plain_gaps(scratch.kept, static_cast<int32_t>(text.size()), out);
}

}  // namespace pellow
