/*
 * Checks LanguageTable, which maps keys to values from text with line-based key/value rules. The
 * static parse turns UTF-16 text into a map. load reads a file, 8-bit or UTF-16, and replaces
 * entries and path only when the file could be read. translate, get, get_text and the free
 * get_value then look keys up, each with its own fallback when a key is absent.
 */
#include "framework/skin/file/LanguageTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "framework/foundation/strings/KeyValue.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace skin {

namespace {

using Pairs = std::map<WString, WString>;

// The key runs to the first blank, tab or '='. A '=' right after the key is the separator, and
// everything after it is kept verbatim. After a run of blanks or tabs, the value starts at the
// next other character, even if that is '=' (so "key = v" gives "= v"). Lines whose first
// non-blank character is '=' are skipped. Trailing blanks stay in the value.
TEST(LanguageTable, ParsesLinesByTheKeyAndValueRules) {
    struct Case {
        const char* name;
        std::u16string text;
        Pairs want;
    };
    const Case cases[] = {
        {"equals sign", u"key=value", {{u"key", u"value"}}},
        {"blank separator", u"key value", {{u"key", u"value"}}},
        {"tab separator", u"key\tvalue", {{u"key", u"value"}}},
        {"blanks inside and after the value kept", u"key=  word  ", {{u"key", u"  word  "}}},
        {"blanks before the equals sign", u"key = v", {{u"key", u"= v"}}},
        {"blanks and tab before the equals sign", u"key \t=v", {{u"key", u"=v"}}},
        {"equals sign inside the value", u"a=b=c", {{u"a", u"b=c"}}},
        {"leading blanks skipped", u"   \t key=v", {{u"key", u"v"}}},
        {"later line wins", u"k=first\nk=second", {{u"k", u"second"}}},
        {"keys are case-sensitive", u"Key=1\nkey=2", {{u"Key", u"1"}, {u"key", u"2"}}},
        {"line beginning with equals ignored", u"=x\nk=v", {{u"k", u"v"}}},
        {"blanks then equals ignored", u"  = x\n", {}},
        {"key alone", u"key", {{u"key", u""}}},
        {"key and equals sign alone", u"key=\nnext=1", {{u"key", u""}, {u"next", u"1"}}},
        {"key and blanks alone", u"key  \nnext 1", {{u"key", u""}, {u"next", u"1"}}},
        {"CR LF line ends", u"a=1\r\nb=2\r\n", {{u"a", u"1"}, {u"b", u"2"}}},
        {"CR alone ends a line", u"a=1\rb=2", {{u"a", u"1"}, {u"b", u"2"}}},
        {"empty lines", u"\n\r\n  \n a=1 \n\n", {{u"a", u"1 "}}},
        {"no comments", u"#note=x", {{u"#note", u"x"}}},
        {"empty text", u"", {}},
        {"only white space", u" \t\r\n", {}},
        {"non-ASCII key and value",
         u"gr\u00FC\u00DF=\u4F60\u597D",
         {{u"gr\u00FC\u00DF", u"\u4F60\u597D"}}},
    };
    for (const Case& c : cases) {
        // The case name labels a failing row. Equality compares whole maps, so extra or missing
        // keys fail too.
        EXPECT_EQ(LanguageTable::parse(c.text), c.want) << c.name;
    }
}

// The same lines are stored once as 8-bit text with LF ends and once as UTF-16 with CR LF. Both
// must give identical pairs, so the CR must not end up in any value.
TEST(LanguageTable, WideFileWithCrLfGivesTheSamePairsAsEightBit) {
    TempDevice device;
    // "Send  Now" splits at the blank run. "  Back=" gives an empty value, and "=skip" is dropped.
    device.write_file("Temp/narrow.lng", "Title=Inbox  \nSend  Now\n  Back=\n=skip\n");
    device.write_file("Temp/wide.lng",
                      utf16_file(u"Title=Inbox  \r\nSend  Now\r\n  Back=\r\n=skip\r\n"));
    LanguageTable narrow;
    LanguageTable wide;
    ASSERT_TRUE(narrow.load(u"\\Temp\\narrow.lng"));
    ASSERT_TRUE(wide.load(u"\\Temp\\wide.lng"));
    // "Inbox  " keeps its trailing blanks in both encodings.
    const Pairs want{{u"Title", u"Inbox  "}, {u"Send", u"Now"}, {u"Back", u""}};
    EXPECT_EQ(narrow.entries, want);
    EXPECT_EQ(wide.entries, want);
}

// Loading a second file replaces the map rather than merging it, so "a" from one.lng is gone
// afterwards.
TEST(LanguageTable, LoadReplacesThePairsAndRemembersThePath) {
    TempDevice device;
    device.write_file("Temp/one.lng", "a=1\nb=2\n");
    device.write_file("Temp/two.lng", "b=3\nc=4\n");
    device.write_file("Temp/empty.lng", "");
    LanguageTable table;
    // A table that was never loaded has an empty path.
    EXPECT_TRUE(table.path.empty());
    ASSERT_TRUE(table.load(u"\\Temp\\one.lng"));
    ASSERT_TRUE(table.load(u"\\Temp\\two.lng"));
    EXPECT_EQ(table.entries, (Pairs{{u"b", u"3"}, {u"c", u"4"}}));
    EXPECT_EQ(table.path, u"\\Temp\\two.lng");

    // An empty file is a successful load. It clears the entries and still records the path.
    ASSERT_TRUE(table.load(u"\\Temp\\empty.lng"));
    EXPECT_TRUE(table.entries.empty());
    EXPECT_EQ(table.path, u"\\Temp\\empty.lng");
}

TEST(LanguageTable, MissingFileKeepsThePreviousPairsAndPath) {
    TempDevice device;
    device.write_file("Temp/good.lng", "a=1\n");
    LanguageTable table;
    ASSERT_TRUE(table.load(u"\\Temp\\good.lng"));
    // A file that cannot be read returns false and leaves both the pairs and the path from the
    // last good load.
    EXPECT_FALSE(table.load(u"\\Temp\\missing.lng"));
    EXPECT_EQ(table.entries, (Pairs{{u"a", u"1"}}));
    EXPECT_EQ(table.path, u"\\Temp\\good.lng");
}

// translate falls back to the key itself and get to the caller's default. A key with an empty
// value counts as present, so it returns "" rather than the fallback. Lookups are case-sensitive,
// so "ok" misses "Ok".
TEST(LanguageTable, LookupsFallBackWhenTheKeyIsAbsent) {
    LanguageTable table;
    // Entries are filled straight from parse, so no file is involved.
    table.entries = LanguageTable::parse(u"Ok=Fine\nEmpty=\n");
    EXPECT_EQ(table.translate(u"Ok"), u"Fine");
    EXPECT_EQ(table.translate(u"Missing"), u"Missing");
    EXPECT_EQ(table.translate(u"ok"), u"ok");
    EXPECT_EQ(table.translate(u"Empty"), u"");
    EXPECT_EQ(table.get(u"Ok", u"default"), u"Fine");
    EXPECT_EQ(table.get(u"Missing", u"default"), u"default");
    EXPECT_EQ(table.get(u"Empty", u"default"), u"");

    // The sentinel shows that a missed get_text leaves out unchanged.
    WString out = u"untouched";
    EXPECT_FALSE(table.get_text(u"Missing", out));
    EXPECT_EQ(out, u"untouched");
    EXPECT_TRUE(table.get_text(u"Empty", out));
    EXPECT_EQ(out, u"");
}

// get_value converts a stored value into the target's type. On any failure it returns false and
// leaves the target as it was.
TEST(LanguageTable, TypedValuesReadThroughGetValue) {
    LanguageTable table;
    // "Size 8 40" uses the blank separator, so its value is "8 40", which reads as a pair of ints.
    table.entries = LanguageTable::parse(
        u"Delay=250 ms\nSound=true\nSize 8 40\nWord=abc\nFlag=yes\nName=  Pad  \n");
    int delay = 0;
    // "250 ms" reads as 250, so text after the number does not reject the value.
    EXPECT_TRUE(get_value(table, u"Delay", delay));
    EXPECT_EQ(delay, 250);
    bool sound = false;
    EXPECT_TRUE(get_value(table, u"Sound", sound));
    EXPECT_TRUE(sound);
    std::pair<int, int> size{0, 0};
    EXPECT_TRUE(get_value(table, u"Size", size));
    EXPECT_EQ(size, std::make_pair(8, 40));
    WString name;
    // A string target receives the value with its surrounding blanks intact.
    EXPECT_TRUE(get_value(table, u"Name", name));
    EXPECT_EQ(name, u"  Pad  ");

    int word = 7;
    // "abc" has no leading number, so the int conversion fails and word keeps 7.
    EXPECT_FALSE(get_value(table, u"Word", word));
    EXPECT_EQ(word, 7);
    bool flag = true;
    // "yes" is not accepted as a bool, while "true" is. flag therefore keeps true.
    EXPECT_FALSE(get_value(table, u"Flag", flag));
    EXPECT_TRUE(flag);
    int missing = 9;
    EXPECT_FALSE(get_value(table, u"Missing", missing));
    EXPECT_EQ(missing, 9);
}

}  // namespace

}  // namespace skin
