#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/fonts/CharacterSet.h"
#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"
#include "sms/conversations/TextMeasure.h"
#include "sms/text/TextSpan.h"
#include "sms/text/Tokenizer.h"

namespace pellow {

class Message;
class SmileyTable;

// The messages of a conversation that ask the most of a row of its list: the
// longest text, the most words, the longest word, the most plain pieces, the
// most links, the most of each smiley, the longest date and time, and the
// shortest text (which makes the lowest row), one message for each; and
// every character the conversation shows.
//
// Tokenizing every message of a long conversation takes long, so the work
// goes in steps that end by a deadline, and only a few messages are
// tokenized: one cheap pass over every message (TextMeasure) measures
// exactly what needs no tokenizing and bounds the plain pieces and links.
// Then the messages are tokenized by their bound, highest first, until no
// message left can beat the most found.
class DemandingMessages {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    DemandingMessages();
    ~DemandingMessages();

    // Starts over for `count` messages; the table's smileys are counted.
    void start(const SmileyTable& table, size_t count);
    // Works on the messages (the same ones until done) up to the deadline;
    // true when done.
    bool step(const std::vector<Message>& messages, const SmileyTable& table, Deadline deadline);
    bool done() const { return stage_ == Stage::done; }

    // The messages picked, once done: the shortest that starts no day
    // first, each message once.
    const std::vector<int>& picked() const { return picked_; }
    // Every character of the texts, once each; and of the dates and times.
    const WString& text_characters() const { return text_characters_.characters(); }
    const WString& label_characters() const { return label_characters_.characters(); }
    const WString& text_words() const { return text_characters_.words(); }

private:
    // The message that asks the most of one measure (or the least, for the
    // shortest), by index.
    struct Most {
        size_t amount{0};
        int index{-1};

        void offer(size_t value, int at) {
            if (index == -1 || value > amount) {
                amount = value;
                index = at;
            }
        }
    };
    enum class Stage { scan, tokenize, done };

    void measure(const std::vector<Message>& messages, size_t i);
    // The candidates of the tokenizing, highest bound first.
    void order_candidates();
    void tokenize_one(WStringView text, int at, const SmileyTable& table);
    void pick();

    Stage stage_{Stage::done};
    size_t next_{0};
    Most longest_, words_, piece_, plain_, links_, date_, time_, shortest_;
    std::vector<Most> smileys_;
    std::unique_ptr<TextMeasure> text_measure_;
    // Per message: the bounds of its plain pieces and links.
    std::vector<uint16_t> plain_bound_;
    std::vector<uint16_t> link_bound_;
    std::vector<bool> tokenized_;
    // (bound << 32 | index) heaps of the candidates, plain pieces and links.
    std::vector<uint64_t> plain_heap_;
    std::vector<uint64_t> link_heap_;
    TokenScratch scratch_;
    std::vector<TextSpan> spans_;
    CharacterSet text_characters_;
    CharacterSet label_characters_;
    std::vector<int> picked_;
};

}  // namespace pellow
