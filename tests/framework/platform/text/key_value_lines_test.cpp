#include "framework/platform/text/KeyValueLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::KeyValueLine;
using platform::KeyValueLines;

namespace {

// A line as read, "number:key=value", or "number:key" for a line without
// "=".
template <typename Char>
std::vector<std::basic_string<Char>> lines_of(std::basic_string_view<Char> text) {
    std::vector<std::basic_string<Char>> out;
    KeyValueLines<Char> lines(text);
    for (KeyValueLine<Char> line; lines.next(line);) {
        std::basic_string<Char> row;
        for (const char c : std::to_string(line.number) + ":") {
            row += Char(c);
        }
        row += line.key;
        if (line.has_equals) {
            row += Char('=');
            row += line.value;
        }
        out.push_back(row);
    }
    return out;
}

}  // namespace

// The line rules the small key = value readers share. The rows marked
// "was:" are those one of them used to read its own way.
TEST(KeyValueLines, ReadsKeysAndValuesByTheSharedRules) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"pairs", "a = 1\nb=2", {"1:a=1", "2:b=2"}},
        {"blanks, tabs and CRLF around keys and values", "  a\t=  x y \t\r\n", {"1:a=x y"}},
        {"'=' in a value", "k = a = b\n", {"1:k=a = b"}},
        {"blank lines and comments counted, not handed on", "\n# c = 1\n  \r\nk=v\n", {"4:k=v"}},
        // was: the file kind table read an indented "#" as part of a key.
        {"an indented comment", "  # txt = x\n\t#\n", {}},
        // was: program entries kept a CR around their key.
        {"a CR beside the key", "exec\r = /bin/x\r\n\r# c\n", {"1:exec=/bin/x"}},
        {"a line without '='", "plain  line \r\n", {"1:plain  line"}},
        {"no key, or no value", "= v\nk =\n", {"1:=v", "2:k="}},
        {"'#' after the start belongs to the text", "k = #v\n", {"1:k=#v"}},
        {"no line end after the last line", "a=1\nb=2\r", {"1:a=1", "2:b=2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines_of(std::string_view(c.text)), c.lines) << c.name;
    }
}

TEST(KeyValueLines, WideTextReadsTheSame) {
    EXPECT_EQ(lines_of(std::u16string_view(u"  # c\r\n TXT = text.bmp \r\nfolder\r\n")),
              (std::vector<std::u16string>{u"2:TXT=text.bmp", u"3:folder"}));
}
