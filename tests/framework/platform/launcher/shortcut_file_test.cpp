#include "framework/platform/launcher/ShortcutFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/TestFiles.h"

using namespace platform;

// One reading of a shortcut for the launcher and the home screen. The rows
// marked "was:" are those the two used to read differently.
TEST(ShortcutFile, ReadsTheCommandLineAndSplitsIt) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::u16string> target;  // nothing: no command line at all
        std::u16string arguments;
        std::u16string program;
    };
    const Case cases[] = {
        {"plain path", "22#\\Windows\\calc.exe", u"\\Windows\\calc.exe", u"",
         u"\\Windows\\calc.exe"},
        {"quoted path and arguments", "37#\"\\Program Files\\App\\app.exe\" -x  y",
         u"\\Program Files\\App\\app.exe", u"-x  y", u"\\Program Files\\App\\app.exe"},
        // was: the launcher refused it, the home screen took the whole text.
        {"unclosed quote: the whole command line", "9#\"\\a b.exe -x", u"\"\\a b.exe -x", u"",
         u"\\Windows\\\"\\a b.exe -x"},
        // was: the launcher split at spaces only.
        {"tab between program and arguments", "19#\\Windows\\Notes.exe\t-n",
         u"\\Windows\\Notes.exe", u"-n", u"\\Windows\\Notes.exe"},
        {"line end after the program", "19#\\Windows\\Notes.exe\r\n", u"\\Windows\\Notes.exe", u"",
         u"\\Windows\\Notes.exe"},
        // was: the launcher kept the blanks after the arguments.
        {"blanks around the arguments", "20#\\a.exe \t -x -y \t\r\n", u"\\a.exe", u"-x -y",
         u"\\a.exe"},
        // was: the launcher started a bare name from the root.
        {"bare file name", "8#calc.exe", u"calc.exe", u"", u"\\Windows\\calc.exe"},
        {"shell alias", "11#:MSContacts?x", u":MSContacts?x", u"", u"\\Windows\\:MSContacts?x"},
        {"the first '#' ends the length", "5#a#b c", u"a#b", u"c", u"\\Windows\\a#b"},
        // was: the launcher dropped a NUL at the end.
        {"a NUL is no blank", std::string("8#calc.exe\0", 11), std::u16string(u"calc.exe\0", 9),
         u"", std::u16string(u"\\Windows\\calc.exe\0", 18)},
        {"empty command", "0#", u"", u"", u""},
        {"no '#'", "\\Windows\\calc.exe", std::nullopt, u"", u""},
        {"UTF-16 after FF FE", utf16_file(u"17#\\Windows\\caf\u00E9.exe -\u20AC"),
         u"\\Windows\\caf\u00E9.exe", u"-\u20AC", u"\\Windows\\caf\u00E9.exe"},
        // was: the launcher read 8-bit text as UTF-8.
        {"8-bit text in the code page", "14#\\Windows\\caf\xE9.exe \x80",
         u"\\Windows\\caf\u00E9.exe", u"\u20AC", u"\\Windows\\caf\u00E9.exe"},
        {"UTF-8 after EF BB BF",
         "\xEF\xBB\xBF"
         "14#\\Windows\\caf\xC3\xA9.exe",
         u"\\Windows\\caf\u00E9.exe", u"", u"\\Windows\\caf\u00E9.exe"},
        {"FF FE with an odd length is 8-bit",
         "\xFF\xFE"
         "1#a",
         u"a", u"", u"\\Windows\\a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WString> command = shortcut_command(c.bytes);
        ASSERT_EQ(command.has_value(), c.target.has_value());
        if (!command) {
            continue;
        }
        EXPECT_EQ(command_target(*command), *c.target);
        EXPECT_EQ(command_arguments(*command), c.arguments);
        EXPECT_EQ(program_path(command_target(*command)), c.program);
    }
}

TEST(ShortcutFile, JoinsArgumentListsWithOneBlank) {
    EXPECT_EQ(join_arguments(u"-a", u"-b c"), u"-a -b c");
    EXPECT_EQ(join_arguments(u"", u"-b"), u"-b");
    EXPECT_EQ(join_arguments(u"-a", u""), u"-a");
    EXPECT_EQ(join_arguments(u"", u""), u"");
}
