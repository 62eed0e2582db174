/*
 * Tests how a start-menu shortcut is read. resolve_shortcut gives the target as a lower-case
 * device path, shortcut_alias_argument gives the argument text, and program_alias maps a
 * lower-case file title and a shortcut to a kind name. The fixture registers four aliases: a bare
 * program with a view, a quoted path with an argument, one that names itself and one that names
 * another alias. The cases cover 8-bit and UTF-16 bodies, quoted and bare targets, alias chains
 * and loops, bodies with no "#" or no command, a file that is not there, and files past the
 * launcher's size limit.
 */
#include "shell/launch/Shortcuts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"
#include "tests/support/TempDevice.h"

namespace panemo {

namespace {

// A shortcut file's bytes in the phone's UTF-16 form: FF FE, then the text's
// code units little-endian.
std::string utf16_file(const std::string& text) {
    // FF FE comes first, then each code unit with its low byte before its high byte, so "A"
    // (0x0041) is written as 41 00.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : platform::utf8_to_utf16(text)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

void register_alias(const char16_t* alias, const char16_t* command) {
    ASSERT_TRUE(registry_write_string(WString(kShellAliasKey) + alias, u"1", command));
}

// The program kind the item store files a shortcut under.
WString program_kind(const WString& shortcut) {
    // The file title of the resolved target is lower-cased, then program_alias rewrites it in
    // place using the shortcut. A shortcut that resolves to nothing gives an empty title, which
    // stays empty.
    WString name = to_lower(file_title(resolve_shortcut(shortcut)));
    program_alias(name, shortcut);
    return name;
}

class ShortcutsTest : public ::testing::Test {
protected:
    ShortcutsTest() {
        register_alias(u":MSContacts", u"poutlook.exe contacts");
        register_alias(u":Web", u"\"\\Windows\\iexplore.exe\" http://example.com/");
        register_alias(u":Loop", u":Loop?again");
        register_alias(u":Next", u":Web");
    }

    TempDevice device_;
};

}  // namespace

TEST_F(ShortcutsTest, ResolvesEachKindOfShortcut) {
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* target;
        const char16_t* argument;
        const char16_t* kind;
    };
    // The argument column shows the target as written: a plain path keeps its own case, and
    // "calc.exe" stays bare although it resolves under \windows. A tab ends the path in
    // "\Windows\Notes.exe\t-n". An alias chain or loop yields the last alias text in lower case,
    // ":web" or ":loop?again", even when the loop gives no target.
    const Case cases[] = {
        {"plain path", "22#\\Windows\\calc.exe", u"\\windows\\calc.exe", u"\\Windows\\calc.exe",
         u"calc"},
        {"quoted path with argument", "37#\"\\Program Files\\App\\app.exe\" -x",
         u"\\program files\\app\\app.exe", u"\\Program Files\\App\\app.exe", u"app"},
        {"bare file name", "8#calc.exe", u"\\windows\\calc.exe", u"calc.exe", u"calc"},
        {"8-bit with CR LF and tab", "19#\\Windows\\Notes.exe\t-n\r\n", u"\\windows\\notes.exe",
         u"\\Windows\\Notes.exe", u"notes"},
        {"UTF-16", utf16_file("19#\\Windows\\Camera.exe"), u"\\windows\\camera.exe",
         u"\\Windows\\Camera.exe", u"camera"},
        {"organiser's contacts alias", utf16_file("11#:MSContacts"), u"\\windows\\poutlook.exe",
         u"contacts", u"contacts"},
        {"alias with arguments", "9#:Web?news", u"\\windows\\iexplore.exe", u"http://example.com/",
         u"ie"},
        {"alias of an alias", "5#:Next", u"\\windows\\iexplore.exe", u":web", u"ie"},
        {"unregistered alias", "8#:Missing", u"", u"", u""},
        {"alias that names itself", "5#:Loop", u"", u":loop?again", u""},
        {"no hash", "\\Windows\\calc.exe", u"", u"", u""},
        {"empty command", "0#", u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device_.write_file("Windows/Start Menu/Test.lnk", c.bytes);
        const WString shortcut = u"\\Windows\\Start Menu\\Test.lnk";
        // The target always comes back lower-cased and complete, so "8#calc.exe" gives
        // "\windows\calc.exe".
        EXPECT_EQ(resolve_shortcut(shortcut), c.target);
        EXPECT_EQ(shortcut_alias_argument(shortcut), c.argument);
        EXPECT_EQ(program_kind(shortcut), c.kind);
    }
}

TEST_F(ShortcutsTest, AMissingShortcutResolvesToNothing) {
    // A shortcut file that is not on the device gives an empty target and an empty argument, not
    // an error.
    EXPECT_EQ(resolve_shortcut(u"\\Windows\\Start Menu\\Gone.lnk"), u"");
    EXPECT_EQ(shortcut_alias_argument(u"\\Windows\\Start Menu\\Gone.lnk"), u"");
}

// An 8-bit file exactly kMaxShortcutBytes long still resolves, and one byte more does not. For
// UTF-16 the step over is two bytes, one code unit. The 200 MB file is grown by resize_file
// instead of being written out.
TEST_F(ShortcutsTest, AShortcutLargerThanTheLauncherTakesLeadsNowhere) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t size;  // the file padded with blanks to this size
        const char16_t* target;
    };
    const Case cases[] = {
        {"8-bit at the limit", "8#calc.exe", platform::kMaxShortcutBytes, u"\\windows\\calc.exe"},
        {"8-bit one byte over", "8#calc.exe", platform::kMaxShortcutBytes + 1, u""},
        {"UTF-16 at the limit", utf16_file("8#calc.exe"), platform::kMaxShortcutBytes,
         u"\\windows\\calc.exe"},
        {"UTF-16 two bytes over", utf16_file("8#calc.exe"), platform::kMaxShortcutBytes + 2, u""},
        {"a sparse 200 MB", "8#calc.exe", 200u << 20, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = c.bytes;
        // Blanks after the command, 8-bit or UTF-16 as the text is.
        const bool wide = bytes.starts_with("\xFF\xFE");
        // Files under 1 MiB are padded in memory, with " \0" for UTF-16 so that each code unit
        // stays whole. Larger sizes use resize_file, which extends the file with zero bytes rather
        // than blanks.
        if (c.size < (1u << 20)) {
            while (bytes.size() < c.size) {
                bytes += wide ? std::string(" \0", 2) : std::string(" ");
            }
            device_.write_file("Windows/Start Menu/Big.lnk", bytes);
        } else {
            device_.write_file("Windows/Start Menu/Big.lnk", bytes);
            std::filesystem::resize_file(device_.host("Windows/Start Menu/Big.lnk"), c.size);
        }
        const WString shortcut = u"\\Windows\\Start Menu\\Big.lnk";
        EXPECT_EQ(resolve_shortcut(shortcut), c.target);
        // When the file resolves, the argument is just "calc.exe", so the padding blanks never
        // become part of it.
        EXPECT_EQ(shortcut_alias_argument(shortcut), *c.target ? u"calc.exe" : u"");
    }
}

TEST_F(ShortcutsTest, ProgramAliasMapsKnownProgramsByTitle) {
    device_.write_file("Windows/Start Menu/Calendar.lnk", "11#:MSCalendar");
    register_alias(u":MSCalendar", u"poutlook.exe calendar");
    device_.write_file("Windows/Start Menu/Organiser.lnk", "21#\\Windows\\poutlook.exe");
    struct Case {
        const char16_t* name;
        const char16_t* shortcut;
        const char16_t* kind;
    };
    // Known titles map to their kinds, and "peghelp.exe?ceshell" maps to "peghelp". poutlook maps
    // through an alias shortcut to its view, but through a direct path to the shortcut's target.
    // lumadex becomes "contacts" only for Contacts.lnk. An unknown title, a mixed-case "IExplore"
    // and an empty name are all left unchanged.
    const Case cases[] = {
        {u"peghelp.exe?ceshell", u"\\a.lnk", u"peghelp"},
        {u"repllog", u"\\a.lnk", u"activesync"},
        {u"iexplore", u"\\a.lnk", u"ie"},
        {u"mobilecalculator", u"\\a.lnk", u"calc"},
        {u"arccamera", u"\\a.lnk", u"camera"},
        {u"wlmmessenger", u"\\a.lnk", u"pmsnlauncher"},
        {u"poutlook", u"\\Windows\\Start Menu\\Calendar.lnk", u"calendar"},
        {u"poutlook", u"\\Windows\\Start Menu\\Organiser.lnk", u"\\Windows\\poutlook.exe"},
        {u"lumadex", u"\\Windows\\Start Menu\\Contacts.lnk", u"contacts"},
        {u"lumadex", u"\\Windows\\Start Menu\\Programs\\LumaDex.lnk", u"lumadex"},
        {u"notes", u"\\a.lnk", u"notes"},
        {u"IExplore", u"\\a.lnk", u"IExplore"},
        {u"", u"\\a.lnk", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::utf16_to_utf8(c.name));
        WString name = c.name;
        program_alias(name, c.shortcut);
        EXPECT_EQ(name, c.kind);
    }
}

TEST_F(ShortcutsTest, WindowsProgramPathsAreExpandedInLowerCase) {
    // Each WindowsProgram value expands to a lower-case path under "\windows".
    EXPECT_EQ(windows_program_path(WindowsProgram::organiser), u"\\windows\\poutlook.exe");
    EXPECT_EQ(windows_program_path(WindowsProgram::sync), u"\\windows\\repllog.exe");
}

}  // namespace panemo
