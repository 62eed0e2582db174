#include "sms/conversations/TextMeasure.h"

#include <algorithm>
#include <string_view>

#include "sms/text/SmileyTable.h"

namespace pellow {

namespace {

// What a character is to the tokenizer (its separators end a word, its
// punctuation arms and ends a number), and what the bounds look for.
enum : uint8_t {
    kSeparator = 1,
    kPunctuation = 2,
    kDigit = 4,
    kBracket = 8,
    // Every word the tokenizer takes for a link holds one: the dot of a
    // domain or of "www.", or the colon of "http://".
    kLinkMark = 16,
};

constexpr std::array<uint8_t, 128> character_classes() {
    std::array<uint8_t, 128> classes{};
    for (size_t c = 0; c < classes.size(); ++c) {
        if (c < 32 || c > 'z') {
            classes[c] = kSeparator | kPunctuation;
        }
    }
    for (const char c : std::string_view(" ,;()<>[]{}\"'\\")) {
        classes[static_cast<size_t>(c)] |= kSeparator | kPunctuation;
    }
    for (const char c : std::string_view(".?!:-+")) {
        classes[static_cast<size_t>(c)] |= kPunctuation;
    }
    for (char c = '0'; c <= '9'; ++c) {
        classes[static_cast<size_t>(c)] |= kDigit;
    }
    classes['('] |= kBracket;
    classes[')'] |= kBracket;
    classes['.'] |= kLinkMark;
    classes[':'] |= kLinkMark;
    return classes;
}

constexpr std::array<uint8_t, 128> kClasses = character_classes();

// Every character beyond ASCII separates words, as the tokenizer has it.
uint8_t class_of(WChar c) {
    return c < kClasses.size() ? kClasses[c] : kSeparator | kPunctuation;
}

// The words and numbers of a text that may be links, character by
// character.
class LinkCandidates {
public:
    void next(WChar c, uint8_t kind, uint8_t next_kind) {
        if ((kind & kSeparator) != 0) {
            end_word(false);
        } else {
            ++word_;
            // A link's dot or colon is followed by more of it ("a.com",
            // "http://"), but in "www." alone; a dot that ends a sentence
            // is none.
            marked_ = marked_ || after_mark_;
            after_mark_ = (kind & kLinkMark) != 0;
            tail_ = tail_ << 16 | c;
        }
        const bool joins = (kind & (kDigit | kBracket)) != 0 ||
                           (c == u'+' && (next_kind & kDigit) != 0) ||
                           ((c == u' ' || c == u'-') && (next_kind & (kDigit | kBracket)) != 0);
        if (joins) {
            if (!in_number_) {
                in_number_ = true;
                digits_ = 0;
                armed_ = after_punctuation_;
            }
            digits_ += (kind & kDigit) != 0 ? 1 : 0;
            // Anything else a number holds is punctuation, which arms it.
            armed_ = armed_ || (kind & kDigit) == 0;
        } else {
            end_number((kind & kPunctuation) != 0, false);
        }
        after_punctuation_ = (kind & kPunctuation) != 0;
    }
    // A smiley cuts the word and the number it stands in, and arms the
    // next.
    void cut() {
        end_word(false);
        end_number(true, false);
        after_punctuation_ = true;
    }
    void finish() {
        end_word(true);
        end_number(true, true);
    }

    size_t count() const { return count_; }
    bool at_end() const { return at_end_; }

private:
    void end_word(bool at_end) {
        if ((marked_ || tail_ == kWww) && word_ >= 3) {
            ++count_;
            at_end_ = at_end_ || at_end;
        }
        word_ = 0;
        marked_ = false;
        after_mark_ = false;
        tail_ = 0;
    }
    void end_number(bool ended_by_punctuation, bool at_end) {
        if (in_number_ && ended_by_punctuation && digits_ >= 3 && armed_) {
            ++count_;
            at_end_ = at_end_ || at_end;
        }
        in_number_ = false;
    }

    size_t count_{0};
    bool at_end_{false};
    // "www." as the last four characters of a word.
    static constexpr uint64_t kWww = uint64_t{'w'} << 48 | uint64_t{'w'} << 32 | 'w' << 16 | '.';

    size_t word_{0};
    bool marked_{false};
    bool after_mark_{false};
    // The word's last four characters.
    uint64_t tail_{0};
    bool in_number_{false};
    size_t digits_{0};
    bool armed_{false};
    // The text's start arms a number as punctuation does.
    bool after_punctuation_{true};
};

}  // namespace

TextMeasure::TextMeasure(const SmileyTable& table)
    : table_(table), smiley_counts_(table.entries().size()) {
    for (const WChar c : table.first_characters()) {
        if (c < smiley_first_.size()) {
            smiley_first_[c] = true;
        } else {
            smiley_first_wide_ = true;
        }
    }
}

int TextMeasure::smiley_at(WStringView text, size_t i) const {
    const WChar c = text[i];
    const bool may = c < smiley_first_.size() ? smiley_first_[c] : smiley_first_wide_;
    return may ? table_.match(text, i) : -1;
}

void TextMeasure::measure(WStringView text) {
    for (const uint32_t entry : smileys_) {
        smiley_counts_[entry] = 0;
    }
    smileys_.clear();
    blanks_ = 0;
    longest_piece_ = 0;
    const size_t n = text.size();
    LinkCandidates links;
    size_t smileys_before_end = 0;
    size_t piece = 0;
    for (size_t i = 0; i < n;) {
        const int entry = smiley_at(text, i);
        if (entry >= 0) {
            links.cut();
            const auto e = static_cast<uint32_t>(entry);
            if (smiley_counts_[e]++ == 0) {
                smileys_.push_back(e);
            }
            i += table_.entries()[e].alias.size();
            smileys_before_end += i < n ? 1 : 0;
            piece = 0;
            continue;
        }
        const WChar c = text[i];
        links.next(c, class_of(c), i + 1 < n ? class_of(text[i + 1]) : 0);
        if (c == u' ') {
            ++blanks_;
            piece = 0;
        } else {
            longest_piece_ = std::max(longest_piece_, ++piece);
        }
        ++i;
    }
    links.finish();
    link_bound_ = links.count();
    plain_bound_ = n == 0 ? 0 : 1 + smileys_before_end + links.count() - (links.at_end() ? 1 : 0);
}

}  // namespace pellow
