/*
 * Checks which picture shell_file_icon and shell_small_file_icon choose for a device path, and at
 * what width. The constructor fills a temporary device with one-colour bitmaps, a kind table,
 * programs, shortcuts of several forms and documents. Each test turns a path into an icon handle,
 * and look reads the icon's colour and width and then destroys it, so the colour names the picture
 * that was chosen. The cases cover a program's own picture, shortcuts followed to their targets or
 * to registered aliases, folder and extension kinds, the default picture and a missing file.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/icons/IconTable.h"
#include "framework/platform/text/Unicode.h"
#include "shell/launch/FileIcons.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace panemo {

namespace {

// Each picture of the fixture is one plain colour, so an icon tells which
// picture it came from.
constexpr uint16_t kDefault = 0x0841;
constexpr uint16_t kFolder = 0x1082;
constexpr uint16_t kProgram = 0x2104;
constexpr uint16_t kShortcut = 0x3186;
constexpr uint16_t kText = 0x4208;
constexpr uint16_t kOwnPicture = 0x528A;

class FileIconsTest : public testing::Test {
protected:
    // The kind table has CR LF endings, a comment line, a padded upper-case " TXT = text.bmp "
    // entry and an indented "#xyz" line. The cases below therefore show that notes.TXT matches
    // whatever the case and spacing, and that data.#xyz still gets only the default picture.
    FileIconsTest() {
        picture("Windows/Icons/default.bmp", kDefault);
        picture("Windows/Icons/folder.bmp", kFolder);
        picture("Windows/Icons/program.bmp", kProgram);
        picture("Windows/Icons/shortcut.bmp", kShortcut);
        picture("Windows/Icons/text.bmp", kText);
        device_.write_file("Windows/Icons/kinds.txt",
                           "# kinds\r\ndefault = default.bmp\r\nfolder = folder.bmp\r\n"
                           "exe = program.bmp\r\nlnk = shortcut.bmp\r\n TXT = text.bmp \r\n"
                           "  #xyz = text.bmp\r\n");
        // Both programs are entries that start /bin/true. Only App.exe has an "App.exe.ico.bmp"
        // beside it, which the cases expect as its own picture; calc.exe falls back to the exe
        // kind's picture.
        device_.write_file("Program Files/App/App.exe", "exec = /bin/true\n");
        picture("Program Files/App/App.exe.ico.bmp", kOwnPicture);
        device_.write_file("Windows/calc.exe", "exec = /bin/true\n");
        // App.lnk names App.exe by quoted full path with an argument, and Calc.lnk names calc.exe
        // by bare file name. Alias.lnk names an alias that is never registered, CalcAlias.lnk one
        // registered just below, and Gone.lnk a program that is not on the device.
        device_.write_file("Windows/Start Menu/App.lnk", "28#\"\\Program Files\\App\\App.exe\" -x");
        device_.write_file("Windows/Start Menu/Calc.lnk", "8#calc.exe");
        device_.write_file("Windows/Start Menu/Alias.lnk", "11#:MSContacts");
        device_.write_file("Windows/Start Menu/CalcAlias.lnk", "7#:MSCalc");
        // Registering ":MSCalc" as "calc.exe -m" lets CalcAlias.lnk reach calc.exe and get the
        // program picture, while the unregistered ":MSContacts" leaves Alias.lnk with the shortcut
        // picture.
        registry_write_string(u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Rai\\:MSCalc", u"1",
                              u"calc.exe -m");
        device_.write_file("Windows/Start Menu/Gone.lnk", "16#\\Windows\\gone.exe");
        device_.write_file("My Documents/notes.TXT", "n");
        device_.write_file("My Documents/data.xyz", "x");
        device_.write_file("My Documents/data.#xyz", "x");
        device_.write_file("My Documents/README", "r");
    }

    // look reads only the first pixel of row 0, so filling the whole 8 by 8 surface keeps that
    // pixel the picture's colour at whatever size the icon is drawn.
    void picture(const std::string& relative, uint16_t colour) {
        auto surface = platform::create_surface(8, 8);
        for (int y = 0; y < 8; ++y) {
            std::fill(surface->row(y), surface->row(y) + 8, colour);
        }
        device_.write_file(relative, bmp_file_bytes(*surface));
    }

    // device.conf sits one level above the device's files, and reload_config makes the next icon
    // call see the new SM_CXICON; an empty profile leaves no setting at all.
    void configure(const std::string& profile) {
        device_.write_file("../device.conf", profile);
        platform::Device::current().reload_config();
    }

    // The colour and size of the icon, which is destroyed; {0, 0} for none.
    static std::pair<uint16_t, int> look(platform::IconHandle icon) {
        // A zero handle is what a missing file yields; returning {0, 0} lets the case table write
        // colour 0 for "no icon".
        if (icon == 0) {
            return {0, 0};
        }
        auto& table = platform::IconTable::instance();
        const auto image = table.find(icon);
        const std::pair<uint16_t, int> seen{image->colour().row(0)[0], image->width()};
        // Destroying every icon here keeps the icon table's live count level, which the first test
        // compares before and after its loop.
        EXPECT_TRUE(table.destroy(icon));
        return seen;
    }

    TempDevice device_;
};

}  // namespace

TEST_F(FileIconsTest, APictureByProgramShortcutOrKind) {
    const struct {
        const char16_t* path;
        uint16_t colour;
    } cases[] = {
        {u"\\Program Files\\App\\App.exe", kOwnPicture},
        {u"\\Windows\\calc.exe", kProgram},
        {u"\\Windows\\Start Menu\\App.lnk", kOwnPicture},
        {u"\\Windows\\Start Menu\\Calc.lnk", kProgram},
        {u"\\Windows\\Start Menu\\Alias.lnk", kShortcut},
        {u"\\Windows\\Start Menu\\CalcAlias.lnk", kProgram},
        {u"\\Windows\\Start Menu\\Gone.lnk", kShortcut},
        {u"\\My Documents", kFolder},
        {u"%my_documents%\\notes.TXT", kText},
        {u"\\My Documents\\data.xyz", kDefault},
        // An indented "#" starts a comment, as in every key = value file.
        {u"\\My Documents\\data.#xyz", kDefault},
        {u"\\My Documents\\README", kDefault},
        {u"\\My Documents\\missing.txt", 0},
    };
    // Any icon that shell_file_icon creates besides the one it returns would raise this count and
    // fail the check after the loop.
    const size_t live = platform::IconTable::instance().live_count();
    for (const auto& c : cases) {
        EXPECT_EQ(look(shell_file_icon(c.path)).first, c.colour) << platform::utf16_to_utf8(c.path);
    }
    EXPECT_EQ(platform::IconTable::instance().live_count(), live);
}

TEST_F(FileIconsTest, LargeAndSmallFollowTheSystemIconSize) {
    const struct {
        const char* profile;
        int large;
    } cases[] = {{"SM_CXICON = 0\n", 32}, {"SM_CXICON = 64\n", 64}, {"", 64}};
    for (const auto& c : cases) {
        configure(c.profile);
        EXPECT_EQ(look(shell_file_icon(u"\\My Documents\\notes.TXT")).second, c.large);
        EXPECT_EQ(look(shell_small_file_icon(u"\\My Documents\\notes.TXT")).second, c.large / 2);
    }
}

// With an empty kind table, a document gets no icon at all (handle 0, not a default picture),
// while a program with its own picture beside it still gets that picture.
TEST_F(FileIconsTest, WithoutAKindTableOnlyProgramsHaveIcons) {
    device_.write_file("Windows/Icons/kinds.txt", "");
    EXPECT_EQ(look(shell_file_icon(u"\\My Documents\\notes.TXT")).first, 0);
    EXPECT_EQ(look(shell_file_icon(u"\\Program Files\\App\\App.exe")).first, kOwnPicture);
}

}  // namespace panemo
