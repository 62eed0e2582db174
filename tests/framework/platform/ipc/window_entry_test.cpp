#include "framework/platform/ipc/WindowEntry.h"

#include <gtest/gtest.h>

using platform::format_window_entry;
using platform::parse_window_entry;
using platform::WindowEntry;

namespace {

// Sets every field the format writes, so each test can change one field and compare all the others
// against these values.
WindowEntry sample() {
    WindowEntry entry;
    entry.id = 7;
    entry.class_name = u"HideraClass_Panemo";
    entry.title = u"Panemo";
    entry.visible = true;
    entry.pid = 4242;
    entry.process_start = 123456789;
    entry.socket_name = "w-4242-1.sock";
    return entry;
}

// The exact text format_window_entry gives for sample(), in its fixed field order. The malformed
// cases are made by editing this string.
const std::string kSample =
    "ostrel-window 1\nid=7\npid=4242\nstart=123456789\nvisible=1\nclass=HideraClass_Panemo\n"
    "title=Panemo\nsocket=w-4242-1.sock\n";

// Replaces the first occurrence only. The text must contain from, because find returning npos
// would make replace throw out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

}  // namespace

TEST(WindowEntry, FormatsOneFieldALine) {
    EXPECT_EQ(format_window_entry(sample()), kSample);
}

TEST(WindowEntry, AnyTitleSurvivesExactly) {
    struct Case {
        const char* name;
        WString title;
        std::string written;
    };
    // Each case gives the exact bytes expected after title=. The backslash case holds a literal
    // backslash-u that must be written with its backslash doubled, so it is not read back as an
    // escape. The NUL case builds its string with an explicit length of 3, because the literal
    // alone would stop at the zero.
    const Case cases[] = {
        {"empty", u"", ""},
        {"non-ASCII", u"\u00dcbersicht \u4e2d",
         "\xC3\x9C"
         "bersicht \xE4\xB8\xAD"},
        {"newline and tab", u"a\nb\tc", "a\\u000Ab\\u0009c"},
        {"backslash", u"C:\\x\\u0041", "C:\\\\x\\\\u0041"},
        {"non-BMP pair", u"\U0001F600", "\\uD83D\\uDE00"},
        {"lone surrogate", u"x\xD800y", "x\\uD800y"},
        {"NUL", WString(u"a\0b", 3), "a\\u0000b"},
    };
    for (const auto& c : cases) {
        WindowEntry entry = sample();
        entry.title = c.title;
        const std::string text = format_window_entry(entry);
        // The match includes the newline before and after, so the whole value must match, not just
        // the start of a longer one.
        EXPECT_NE(text.find("\ntitle=" + c.written + "\n"), std::string::npos) << c.name;
        WindowEntry read;
        ASSERT_TRUE(parse_window_entry(text, read)) << c.name;
        EXPECT_EQ(read.title, c.title) << c.name;
        EXPECT_EQ(read.class_name, entry.class_name) << c.name;
        EXPECT_EQ(read.id, 7u) << c.name;
        EXPECT_EQ(read.pid, 4242) << c.name;
        EXPECT_EQ(read.process_start, 123456789u) << c.name;
        EXPECT_TRUE(read.visible) << c.name;
        EXPECT_EQ(read.socket_name, "w-4242-1.sock") << c.name;
    }
}

TEST(WindowEntry, RefusesMalformedEntries) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Each case breaks kSample in one way only, so a refusal can only come from that change.
    const Case cases[] = {
        {"empty", ""},
        {"other header", replaced(kSample, "ostrel-window 1", "ostrel-window 2")},
        {"no final newline", kSample.substr(0, kSample.size() - 1)},
        {"missing field", replaced(kSample, "visible=1\n", "")},
        {"repeated field", kSample + "id=8\n"},
        {"unknown field", replaced(kSample, "visible=1", "hidden=0")},
        {"line without =", replaced(kSample, "visible=1", "visible")},
        {"negative pid", replaced(kSample, "pid=4242", "pid=-1")},
        {"zero pid", replaced(kSample, "pid=4242", "pid=0")},
        {"pid too large", replaced(kSample, "pid=4242", "pid=99999999999")},
        {"id with sign", replaced(kSample, "id=7", "id=+7")},
        {"id not a number", replaced(kSample, "id=7", "id=7x")},
        {"id overflows", replaced(kSample, "id=7", "id=99999999999999999999")},
        {"visible not 0 or 1", replaced(kSample, "visible=1", "visible=yes")},
        {"socket leaves the folder", replaced(kSample, "w-4242-1.sock", "../w.sock")},
        {"socket is ..", replaced(kSample, "w-4242-1.sock", "..")},
        {"empty socket", replaced(kSample, "w-4242-1.sock", "")},
        {"bad escape", replaced(kSample, "title=Panemo", "title=a\\qb")},
        {"short escape", replaced(kSample, "title=Panemo", "title=a\\u12")},
        {"escape not hex", replaced(kSample, "title=Panemo", "title=\\u12G4")},
        {"trailing backslash", replaced(kSample, "title=Panemo", "title=a\\")},
        {"malformed UTF-8", replaced(kSample, "title=Panemo", "title=\xC3(")},
        {"raw control character", replaced(kSample, "title=Panemo", "title=a\rb")},
    };
    for (const auto& c : cases) {
        WindowEntry untouched = sample();
        untouched.title = u"unchanged";
        // A refused parse must not write into its output partway. The title is set to a value no
        // case contains, so any write would show.
        EXPECT_FALSE(parse_window_entry(c.text, untouched)) << c.name;
        EXPECT_EQ(untouched.title, u"unchanged") << c.name;
    }
}
