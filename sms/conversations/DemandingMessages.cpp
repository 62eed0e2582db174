/*
 * Finds the messages of one conversation that ask the most of a list row, in steps bounded by a
 * deadline. `start` resets every field and must come before `step`. The scan stage measures each
 * message with TextMeasure, offers exact measures to the Most fields, and records upper bounds of
 * plain pieces and links. The tokenize stage then builds two max-heaps from those bounds and
 * tokenizes messages highest bound first, until no bound left can beat the best found. `pick`
 * gathers the winners. The character sets are filled during the scan.
 */
#include "sms/conversations/DemandingMessages.h"

#include <algorithm>

#include "sms/conversations/Message.h"
#include "sms/text/SmileyTable.h"

namespace pellow {

namespace {

using Clock = std::chrono::steady_clock;

// Above the length of any text.
constexpr size_t kNoDay = size_t{1} << 30;
// Messages measured, and tokenized, between two looks at the clock.
constexpr size_t kScanRun = 64;
// Each tokenized message costs more than a measured one, so the clock is read after every 4 of
// them, not after every 64.
constexpr size_t kTokenizeRun = 4;
// Bounds are stored in uint16_t, so any bound above 65535, such as 70000, is kept as 65535.
constexpr size_t kMostBound = 0xFFFF;

uint16_t bounded(size_t value) {
    return static_cast<uint16_t>(std::min(value, kMostBound));
}

// The next candidate of a heap whose bound beats the most found, or -1.
int next_of(std::vector<uint64_t>& heap, size_t most, bool found) {
    if (heap.empty()) {
        return -1;
    }
    const uint64_t top = heap.front();
    // Entries order by bound, which sits in the high 32 bits. A bound not above the most found
    // could at best tie, and `offer` keeps the first message on a tie, so the whole heap is
    // dropped.
    if (found && (top >> 32) <= most) {
        // None left can beat it: the rest are bound no higher.
        heap.clear();
        return -1;
    }
    std::pop_heap(heap.begin(), heap.end());
    heap.pop_back();
    // The low 32 bits hold the message index.
    return static_cast<int>(top & 0xFFFFFFFFu);
}

}  // namespace

DemandingMessages::DemandingMessages() = default;
DemandingMessages::~DemandingMessages() = default;

void DemandingMessages::start(const SmileyTable& table, size_t count) {
    stage_ = Stage::scan;
    next_ = 0;
    for (Most* most : {&longest_, &words_, &piece_, &plain_, &links_, &date_, &time_, &shortest_}) {
        *most = Most();
    }
    smileys_.assign(table.entries().size(), Most());
    text_measure_ = std::make_unique<TextMeasure>(table);
    plain_bound_.assign(count, 0);
    link_bound_.assign(count, 0);
    tokenized_.assign(count, false);
    plain_heap_.clear();
    link_heap_.clear();
    text_characters_.clear();
    label_characters_.clear();
    picked_.clear();
}

bool DemandingMessages::step(const std::vector<Message>& messages, const SmileyTable& table,
                             Deadline deadline) {
    if (stage_ == Stage::scan) {
        // Messages beyond the count given to `start` are ignored.
        const size_t count = std::min(messages.size(), plain_bound_.size());
        while (next_ < count) {
            const size_t end = std::min(count, next_ + kScanRun);
            for (; next_ < end; ++next_) {
                measure(messages, next_);
            }
            // The clock is not read after the last run, so a finished scan goes straight on to
            // ordering, even past the deadline.
            if (next_ < count && Clock::now() >= deadline) {
                return false;
            }
        }
        order_candidates();
        stage_ = Stage::tokenize;
    }
    if (stage_ == Stage::tokenize) {
        size_t run = 0;
        while (true) {
            // Plain candidates are used up before link candidates, and each heap stops against its
            // own best.
            int at = next_of(plain_heap_, plain_.amount, plain_.index != -1);
            if (at == -1) {
                at = next_of(link_heap_, links_.amount, links_.index != -1);
            }
            if (at == -1) {
                break;
            }
            const size_t i = static_cast<size_t>(at);
            // One tokenizing counts both plain pieces and links, so a message that sits in both
            // heaps is tokenized only once.
            if (i < messages.size() && !tokenized_[i]) {
                tokenized_[i] = true;
                tokenize_one(messages[i].text, at, table);
            }
            // Returning here keeps the heaps as they are, and the next call goes on from the next
            // candidate.
            if (++run % kTokenizeRun == 0 && Clock::now() >= deadline) {
                return false;
            }
        }
        pick();
        stage_ = Stage::done;
    }
    return true;
}

void DemandingMessages::measure(const std::vector<Message>& messages, size_t i) {
    const Message& message = messages[i];
    const int at = static_cast<int>(i);
    // The first message always starts a day; after that, a day starts wherever the date text
    // differs from the message before.
    const bool day = i == 0 || messages[i - 1].date_text != message.date_text;
    text_characters_.collect(message.text);
    label_characters_.collect(message.time_text);
    if (day) {
        label_characters_.collect(message.date_text);
        date_.offer(message.date_text.size(), at);
    }
    time_.offer(message.time_text.size(), at);
    longest_.offer(message.text.size(), at);
    // The least text wins, one that starts no day before any that does.
    const size_t brevity =
        (day ? 0 : kNoDay) + kNoDay - 1 - std::min(message.text.size(), kNoDay - 1);
    shortest_.offer(brevity, at);
    TextMeasure& text = *text_measure_;
    text.measure(message.text);
    plain_bound_[i] = bounded(text.plain_bound());
    link_bound_[i] = bounded(text.link_bound());
    words_.offer(text.blanks(), at);
    piece_.offer(text.longest_piece(), at);
    // `smileys_` was sized in `start` to the table's entries, and `entry` indexes it.
    for (const uint32_t entry : text.smileys()) {
        smileys_[entry].offer(text.smiley_count(entry), at);
    }
}

void DemandingMessages::order_candidates() {
    for (size_t i = 0; i < plain_bound_.size(); ++i) {
        if (plain_bound_[i] > 0) {
            // A bound of 3 at message 7 is pushed as 3 << 32 | 7. On equal bounds, the higher
            // index comes out of the max-heap first.
            plain_heap_.push_back(uint64_t{plain_bound_[i]} << 32 | i);
        }
        if (link_bound_[i] > 0) {
            link_heap_.push_back(uint64_t{link_bound_[i]} << 32 | i);
        }
    }
    std::make_heap(plain_heap_.begin(), plain_heap_.end());
    std::make_heap(link_heap_.begin(), link_heap_.end());
}

void DemandingMessages::tokenize_one(WStringView text, int at, const SmileyTable& table) {
    tokenize(text, table, scratch_, spans_);
    size_t plain = 0;
    size_t links = 0;
    for (const TextSpan& span : spans_) {
        plain += span.kind == TextSpan::plain ? 1 : 0;
        links += span.kind == TextSpan::link ? 1 : 0;
    }
    // Counts of zero are not offered. With no plain pieces or links anywhere, the index stays -1,
    // `next_of` never stops early, and both heaps are drained.
    if (plain > 0) {
        plain_.offer(plain, at);
    }
    if (links > 0) {
        links_.offer(links, at);
    }
}

void DemandingMessages::pick() {
    picked_.clear();
    // A message that wins several measures goes into `picked_` only once, at its first place.
    const auto add = [&](const Most& most) {
        if (most.index != -1 &&
            std::find(picked_.begin(), picked_.end(), most.index) == picked_.end()) {
            picked_.push_back(most.index);
        }
    };
    for (const Most* most :
         {&shortest_, &longest_, &words_, &piece_, &plain_, &links_, &date_, &time_}) {
        add(*most);
    }
    for (const Most& most : smileys_) {
        add(most);
    }
    // What only the search needed goes: a long conversation's bounds are
    // large.
    plain_bound_ = {};
    link_bound_ = {};
    tokenized_ = {};
    plain_heap_ = {};
    link_heap_ = {};
}

}  // namespace pellow
