/*
 * Checks tokenize, which splits a text into TextSpans of plain text, links and smileys, finding
 * smileys through a SmileyTable. Links here are addresses and phone numbers. shown writes the
 * spans out as one string, so each case gives its expected split on one line. expect_covered
 * checks that the spans tile the text with no gap, overlap or empty span. The cases cover links by
 * start, suffix and @, the forms a number may take, which smiley alias wins, and how punctuation,
 * smileys and non-ASCII letters end a word.
 */
#include "sms/text/Tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/platform/text/Unicode.h"
#include "sms/text/SmileyTable.h"

namespace pellow {

namespace {

// Entries in key order: 0 ">:(", 1 ":)", 2 ":-)", 3 "" (two blanks), 4 ":D",
// 5 ";)", 6 ":))" (after its prefix ":)").
SmileyTable test_table() {
    // SmileyNames with a double blank between ":-)" and ":D" gives an empty alias, entry 3, which
    // the cases show never matches.
    return SmileyTable(SmileyNames{
        {u"angry", u">:("}, {u"smile", u":) :-)  :D"}, {u"wink", u";)"}, {u"z_long", u":))"}});
}

// The spans written out: links in brackets, smileys as their entry in braces.
std::string shown(WStringView text, const std::vector<TextSpan>& spans) {
    std::string out;
    for (const TextSpan& span : spans) {
        const std::string piece = platform::utf16_to_utf8(
            text.substr(static_cast<size_t>(span.start), static_cast<size_t>(span.length)));
        switch (span.kind) {
            case TextSpan::link:
                out += "[" + piece + "]";
                break;
            case TextSpan::smiley:
                // A smiley is written as its entry index, not its characters, so a case also shows
                // which alias won.
                out += "{" + std::to_string(span.smiley_index) + "}";
                break;
            default:
                out += piece;
                break;
        }
    }
    return out;
}

// Every character in exactly one span, in text order, and smiley indices
// only on smileys.
void expect_covered(WStringView text, const std::vector<TextSpan>& spans, const std::string& name) {
    // The offset where the next span must begin.
    int32_t at = 0;
    for (const TextSpan& span : spans) {
        EXPECT_EQ(span.start, at) << name;
        EXPECT_GT(span.length, 0) << name;
        // A non-negative smiley index appears exactly on smiley spans.
        EXPECT_EQ(span.kind == TextSpan::smiley, span.smiley_index >= 0) << name;
        at = span.end();
    }
    // The last span must end at the text's end; for the empty text there are no spans and at stays
    // 0.
    EXPECT_EQ(at, static_cast<int32_t>(text.size())) << name;
}

TEST(Tokenizer, FindsLinksNumbersAndSmileys) {
    struct Case {
        const char* name;
        const char16_t* text;
        const char* want;
    };
    const Case cases[] = {
        {"a word starting www. is a link", u"see www.example", "see [www.example]"},
        {"http:// starts a link", u"at http://x/y today", "at [http://x/y] today"},
        {"a word ending .info is a link", u"wiki.info", "[wiki.info]"},
        {"four characters with a suffix", u"go to a.ru", "go to [a.ru]"},
        {"an address with @", u"mail me@host.com, ok", "mail [me@host.com], ok"},
        {"three characters without a suffix", u"abc", "abc"},
        {"suffixes are case-sensitive", u"EXAMPLE.COM", "EXAMPLE.COM"},
        {"a full stop stays inside the link", u"Visit www.site.com. Bye",
         "Visit [www.site.com.] Bye"},
        {"a number with +, brackets, blanks and dashes", u"Call +7 (912) 345-67-89 now",
         "Call [+7 (912) 345-67-89] now"},
        {"blanks between digit groups", u"8 912 345 67 89", "[8 912 345 67 89]"},
        {"a bracket opens a number", u"(495) 123-45-67", "[(495) 123-45-67]"},
        {"a service number", u"dial 911.", "dial [911]."},
        {"digits glued to letters", u"code abc12345 or 12345xyz", "code abc12345 or 12345xyz"},
        {"a year", u"in 2009, then", "in 2009, then"},
        {"two digits", u"at 12!", "at 12!"},
        {"a smiley between words", u"hi :) there", "hi {1} there"},
        {"the first alias in the table wins over a longer one", u"ha:))", "ha{1})"},
        {"an empty alias never matches", u"a :x", "a :x"},
        {"a smiley cuts a word", u"www.a:)b.com", "www.a{1}[b.com]"},
        {"a smiley ends a number and starts a new one", u"+7912:)3456789", "[+7912]{1}[3456789]"},
        {"smileys side by side", u">:(;):D", "{0}{5}{4}"},
        {"non-ASCII letters separate words", u"ссылкаwww.site.ru", "ссылка[www.site.ru]"},
        {"a link never holds non-ASCII letters", u"www.сайт.com", "[www.]сайт.com"},
        {"a number inside an address", u"x.1234567.com", "[x.1234567.com]"},
        {"a number and an address from one start", u"1234567.com", "[1234567.com]"},
        {"the empty text", u"", ""},
        // A number stands between punctuation however many marks, blanks or
        // non-ASCII letters come before it.
        {"after Russian words", u"Позвони мне 555-1234 вечером", "Позвони мне [555-1234] вечером"},
        {"after a Russian word of five letters", u"ааааа 555-1234 y", "ааааа [555-1234] y"},
        {"after a Hebrew word", u"שלום 555-1234", "שלום [555-1234]"},
        {"after three marks", u"Call!!! 555-1234", "Call!!! [555-1234]"},
        {"after two marks", u"Call!! 555-1234", "Call!! [555-1234]"},
    };
    // One table serves all cases, so its indices are the ones listed above test_table.
    const SmileyTable table = test_table();
    for (const Case& c : cases) {
        const std::vector<TextSpan> spans = tokenize(c.text, table);
        EXPECT_EQ(shown(c.text, spans), c.want) << c.name;
        expect_covered(c.text, spans, c.name);
    }
}

TEST(Tokenizer, WithoutSmileysAliasesAreText) {
    const WStringView text = u"ok :) call 555-1234";
    // With an empty table, ":)" stays text while the number is still a link.
    const std::vector<TextSpan> spans = tokenize(text, SmileyTable(SmileyNames{}));
    EXPECT_EQ(shown(text, spans), "ok :) call [555-1234]");
}

}  // namespace

}  // namespace pellow
