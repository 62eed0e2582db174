/*
 * Tests how DemandingMessages picks, from one conversation, a few messages that together ask the
 * most of every measure: text length, time length, day label length, plain and link spans, and
 * each smiley entry. It also checks the characters it collects. Each test calls `run`, which calls
 * `start` once and then `step` with a deadline until `step` reports the work done. The tests check
 * the picked indices and the two character strings afterwards. They also show that many short
 * steps end exactly as one long step does.
 */
#include "sms/conversations/DemandingMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "sms/conversations/Message.h"
#include "sms/text/SmileyTable.h"
#include "sms/text/Tokenizer.h"

namespace pellow {

namespace {

// Four named entries, most with several spaced forms; the first test checks the picks for each
// entry of this table.
SmileyTable demanding_table() {
    return SmileyTable(SmileyNames{{u"cool", u"B-) 8-)"},
                                   {u"heart", u"<3"},
                                   {u"smile", u":) :-) :D"},
                                   {u"thumbsup", u"(y) (Y)"}});
}

// A conversation of `count` messages put together from pieces, a few a
// day, dates and times of changing lengths.
std::vector<Message> conversation(int count) {
    // The pieces mix links, numbers, the table's smileys, an accented letter and a character of
    // two code units, so tokenizing meets every span kind.
    const char16_t* pieces[] = {u"www.a.com", u"x.y",   u"call",  u"+7 912", u"345-67",
                                u"(495)",     u"2009",  u":)",    u"8-)",    u"(y)",
                                u"<3",        u"hello", u"again", u" ",      u", ",
                                u".",         u"é",     u"-",     u"1",      u"\U0001F600"};
    // Twenty pieces.
    const size_t kinds = sizeof pieces / sizeof pieces[0];
    const char16_t* days[] = {u"Monday, 1 March 2010", u"Tuesday, 2 March 2010",
                              u"Wednesday, 3 March 2010"};
    std::vector<Message> messages(static_cast<size_t>(count));
    // A fixed seed and the usual linear congruential constants give the same conversation on every
    // run; the high bits are used because the low bits of such a generator repeat quickly.
    uint32_t state = 777;
    for (int i = 0; i < count; ++i) {
        Message& message = messages[static_cast<size_t>(i)];
        // Since 7 and 15 share no factor, every length from 0 to 14 pieces comes once in any 15
        // messages; message 0 is empty (0), message 1 has 7, message 2 has 14.
        const int length = (i * 7) % 15;
        for (int p = 0; p < length; ++p) {
            state = state * 1103515245u + 12345u;
            message.text += pieces[(state >> 16) % kinds];
        }
        // The day changes every five messages and cycles through three, so a day text comes back
        // after the other two and every fifth message starts a day.
        message.date_text = days[(i / 5) % 3];
        // Every fourth time is one code unit shorter, so the time measure has a single longest
        // value.
        message.time_text = i % 4 == 0 ? u"9:05" : u"11:45";
    }
    return messages;
}

// The most any message asks of one measure.
size_t most_of(const std::vector<Message>& messages,
               const std::function<size_t(const Message&, size_t)>& measure) {
    // Zero for an empty conversation.
    size_t most = 0;
    for (size_t i = 0; i < messages.size(); ++i) {
        most = std::max(most, measure(messages[i], i));
    }
    return most;
}

// Whether a picked message asks as much of the measure as any.
bool picks_most(const DemandingMessages& demands, const std::vector<Message>& messages,
                const std::function<size_t(const Message&, size_t)>& measure) {
    // False when nothing is picked, since `any_of` of an empty range is false.
    const size_t most = most_of(messages, measure);
    return std::any_of(demands.picked().begin(), demands.picked().end(), [&](int at) {
        return measure(messages[static_cast<size_t>(at)], static_cast<size_t>(at)) == most;
    });
}

// Counts the spans of one kind with one smiley index; the plain and link measures pass -1, so they
// count only spans carrying that index.
size_t spans_of(const Message& message, const SmileyTable& table, int32_t kind, int smiley) {
    const std::vector<TextSpan> spans = tokenize(message.text, table);
    return static_cast<size_t>(std::count_if(spans.begin(), spans.end(), [&](const TextSpan& s) {
        return s.kind == kind && s.smiley_index == smiley;
    }));
}

// `steps` starts at 1 and counts the calls to `step`, so work finished in the first call leaves it
// at 1; the work gives up after 100,000 calls and returns false.
bool run(DemandingMessages& demands, const std::vector<Message>& messages, const SmileyTable& table,
         std::chrono::steady_clock::duration budget, int& steps) {
    demands.start(table, messages.size());
    for (steps = 1; steps < 100'000; ++steps) {
        if (demands.step(messages, table, std::chrono::steady_clock::now() + budget)) {
            return true;
        }
    }
    return false;
}

TEST(DemandingMessages, PicksAMessageThatAsksTheMostOfEachMeasure) {
    const SmileyTable table = demanding_table();
    const std::vector<Message> messages = conversation(400);
    DemandingMessages demands;
    int steps = 0;
    // An hour's budget lets the whole work end in one step.
    ASSERT_TRUE(run(demands, messages, table, std::chrono::hours(1), steps));
    // Only a message that starts a day shows its date, so the date measure counts the date length
    // there and zero elsewhere.
    const auto starts_day = [&](size_t i) {
        return i == 0 || messages[i - 1].date_text != messages[i].date_text;
    };
    const std::function<size_t(const Message&, size_t)> measures[] = {
        [](const Message& m, size_t) { return m.text.size(); },
        [](const Message& m, size_t) { return m.time_text.size(); },
        [&](const Message& m, size_t i) { return starts_day(i) ? m.date_text.size() : 0; },
        [&](const Message& m, size_t) { return spans_of(m, table, TextSpan::plain, -1); },
        [&](const Message& m, size_t) { return spans_of(m, table, TextSpan::link, -1); },
    };
    for (size_t k = 0; k < std::size(measures); ++k) {
        EXPECT_TRUE(picks_most(demands, messages, measures[k])) << "measure " << k;
    }
    // Each smiley entry is its own measure and must be met by some pick.
    for (int entry = 0; entry < static_cast<int>(table.entries().size()); ++entry) {
        EXPECT_TRUE(picks_most(
            demands, messages,
            [&](const Message& m, size_t) { return spans_of(m, table, TextSpan::smiley, entry); }))
            << "smiley " << entry;
    }
    // The shortest message that starts no day comes first.
    const size_t first = static_cast<size_t>(demands.picked().front());
    // Message 0 is empty but starts a day, so this check keeps it from passing as the first pick.
    EXPECT_FALSE(starts_day(first));
    for (size_t i = 0; i < messages.size(); ++i) {
        EXPECT_TRUE(starts_day(i) || messages[i].text.size() >= messages[first].text.size());
    }
    // A set of the picks as long as the list shows no message picked twice.
    const std::set<int> once(demands.picked().begin(), demands.picked().end());
    EXPECT_EQ(once.size(), demands.picked().size());
}

// However short the steps, the work goes on where it stopped and ends as
// one long step ends.
TEST(DemandingMessages, ShortStepsEndAsOneLongStep) {
    const SmileyTable table = demanding_table();
    const std::vector<Message> messages = conversation(1000);
    DemandingMessages whole;
    DemandingMessages stepped;
    int whole_steps = 0;
    int short_steps = 0;
    ASSERT_TRUE(run(whole, messages, table, std::chrono::hours(1), whole_steps));
    // A zero budget puts the deadline at the moment of each call, so every step stops as soon as
    // it can and the work spreads over many calls.
    ASSERT_TRUE(run(stepped, messages, table, std::chrono::steady_clock::duration(0), short_steps));
    EXPECT_EQ(whole_steps, 1);
    EXPECT_GT(short_steps, 10);
    EXPECT_EQ(stepped.picked(), whole.picked());
    EXPECT_EQ(stepped.text_characters(), whole.text_characters());
    EXPECT_EQ(stepped.label_characters(), whole.label_characters());
}

// Every character once: those of the texts apart from those of the dates
// and times, a character of two code units whole.
TEST(DemandingMessages, CollectsEveryCharacterOnce) {
    const SmileyTable table = demanding_table();
    std::vector<Message> messages(3);
    // The first text has a repeated letter and a character of two code units; the second has the
    // same pair again next to another; the third is empty.
    const char16_t* texts[] = {u"abba \U0001F600", u"cab\U0001F600\U0001F601", u""};
    for (size_t i = 0; i < messages.size(); ++i) {
        messages[i].text = texts[i];
        messages[i].date_text = u"1 May";
        messages[i].time_text = i == 2 ? u"10:30" : u"9:05";
    }
    DemandingMessages demands;
    int steps = 0;
    ASSERT_TRUE(run(demands, messages, table, std::chrono::hours(1), steps));
    // Characters come in order of first meeting, each once: `a`, `b`, space and the pair from the
    // first text; then `c` and the new pair from the second.
    EXPECT_EQ(demands.text_characters(), u"ab \U0001F600c\U0001F601");
    // Labels are kept apart from texts: `9:05` gives four characters, `1 May` adds five, and the
    // third time `10:30` adds only `3`.
    EXPECT_EQ(demands.label_characters(), u"9:051 May3");
}

// With no messages the work still ends, and nothing is picked or collected.
TEST(DemandingMessages, AConversationWithoutMessagesPicksNone) {
    const SmileyTable table = demanding_table();
    DemandingMessages demands;
    int steps = 0;
    ASSERT_TRUE(run(demands, {}, table, std::chrono::hours(1), steps));
    EXPECT_TRUE(demands.picked().empty());
    EXPECT_TRUE(demands.text_characters().empty());
}

}  // namespace

}  // namespace pellow
