#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"

namespace pellow {

class SmileyTable;

// What one cheap pass over a message text tells of how the tokenizer cuts
// it, without tokenizing: its smileys exactly (the tokenizer finds them
// wherever their aliases stand), and its links and plain pieces as upper
// bounds. A link is a word (between separators and smileys) of three
// characters or more that holds a dot or a colon followed by more of it
// ("a.com", "http://"), or ends "www.", or a number:
// digits and brackets, with a "+" before a digit and blanks and dashes
// before a digit or a bracket, of three digits or more, after punctuation
// or holding some. A plain piece starts the text, or follows a smiley or a
// link that does not end it. Also its blanks and the longest piece between
// them, exactly.
class TextMeasure {
public:
    // The smileys of the table (kept by the caller) are found.
    explicit TextMeasure(const SmileyTable& table);

    void measure(WStringView text);

    size_t plain_bound() const { return plain_bound_; }
    size_t link_bound() const { return link_bound_; }
    size_t blanks() const { return blanks_; }
    size_t longest_piece() const { return longest_piece_; }
    // The entries of the table found in the text, each once, and how often
    // each stands there.
    const std::vector<uint32_t>& smileys() const { return smileys_; }
    uint32_t smiley_count(uint32_t entry) const { return smiley_counts_[entry]; }

private:
    // The smiley whose alias stands at i, or -1.
    int smiley_at(WStringView text, size_t i) const;

    const SmileyTable& table_;
    // The ASCII characters that start an alias; whether others do.
    std::array<bool, 128> smiley_first_{};
    bool smiley_first_wide_{false};
    size_t plain_bound_{0};
    size_t link_bound_{0};
    size_t blanks_{0};
    size_t longest_piece_{0};
    std::vector<uint32_t> smileys_;
    std::vector<uint32_t> smiley_counts_;
};

}  // namespace pellow
